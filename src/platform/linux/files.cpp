#include "platform/linux/files.h"

#include <fcntl.h>
#include <glib.h>
#include <limits.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "platform/linux/regular_file.h"

namespace {

std::string Narrow(const WString& path) { return WideToNative(path); }

}  // namespace

WString LinuxFiles::ModulePath() {
  char buffer[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (length <= 0) return WString();
  return NativeToWide(std::string(buffer, static_cast<size_t>(length)));
}

size_t LinuxFiles::ModulePathCapacity() const { return PATH_MAX; }

WString LinuxFiles::CurrentDirectory() {
  char buffer[PATH_MAX];
  if (getcwd(buffer, sizeof buffer) == nullptr) return WString();
  return NativeToWide(buffer);
}

bool LinuxFiles::ChangeCurrentDirectory(const WString& path) { return chdir(Narrow(path).c_str()) == 0; }

WString LinuxFiles::LogRoot() {
  std::string root;
  const char* state = std::getenv("XDG_STATE_HOME");
  if (state != nullptr && state[0] == '/') {
    root = state;
  } else {
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] != '/') {
      const passwd* user = getpwuid(getuid());
      // No shared folder stands in for a missing home: another user could prepare it.
      if (user == nullptr || user->pw_dir == nullptr || user->pw_dir[0] != '/') return WString();
      home = user->pw_dir;
    }
    root = std::string(home) + "/.local/state";
  }
  if (root.back() != '/') root += '/';
  return NativeToWide(root);
}

bool LinuxFiles::Exists(const WString& path) {
  struct stat info {};
  return stat(Narrow(path).c_str(), &info) == 0;
}

bool LinuxFiles::IsDirectory(const WString& path) {
  struct stat info {};
  return stat(Narrow(path).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool LinuxFiles::MakeDirectory(const WString& path) {
  const std::string narrow = Narrow(path);
  for (size_t slash = narrow.find('/', 1); slash != std::string::npos; slash = narrow.find('/', slash + 1)) {
    const std::string parent = narrow.substr(0, slash);
    if (mkdir(parent.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  return mkdir(narrow.c_str(), 0700) == 0;
}

bool LinuxFiles::AppendLine(const WString& path, const std::string& bytes) {
  const std::string file = Narrow(path);
  // The folder is the user's own, a real one that no one else may write to:
  // anyone who may could put a file or a link of theirs in the log's place.
  const size_t slash = file.rfind('/');
  struct stat folder {};
  if (slash == std::string::npos || lstat(file.substr(0, std::max<size_t>(slash, 1)).c_str(), &folder) != 0 ||
      !S_ISDIR(folder.st_mode) || folder.st_uid != geteuid() || (folder.st_mode & 0022) != 0)
    return false;
  // O_NONBLOCK: a pipe at the log's place would otherwise hold the program until someone reads it.
  const int fd = open(file.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0600);
  if (fd < 0) return false;
  struct stat info {};
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != geteuid() || info.st_nlink != 1) {
    close(fd);
    return false;
  }
  std::string line = bytes + "\n";
  // A last line left without its end (a program killed while writing it) ends before this one.
  char last = '\n';
  if (info.st_size > 0 && pread(fd, &last, 1, info.st_size - 1) == 1 && last != '\n') line.insert(0, 1, '\n');
  // One write call per line: appends from several processes never interleave inside a line.
  ssize_t written;
  do written = write(fd, line.data(), line.size());
  while (written < 0 && errno == EINTR);
  const bool whole = written == static_cast<ssize_t>(line.size());
  if (!whole && written > 0) {
    // A full disk or a size limit cut the line: it is taken back. Should that fail
    // too, the next line still starts on a line of its own.
    [[maybe_unused]] const int mended = ftruncate(fd, info.st_size);
  }
  close(fd);
  return whole;
}

uint64_t LinuxFiles::FileSize(const WString& path) {
  struct stat info {};
  return lstat(Narrow(path).c_str(), &info) == 0 && S_ISREG(info.st_mode) ? static_cast<uint64_t>(info.st_size) : 0;
}

bool LinuxFiles::RenameOver(const WString& from, const WString& to) {
  return rename(Narrow(from).c_str(), Narrow(to).c_str()) == 0;
}

std::optional<std::string> LinuxFiles::ReadWholeFile(const WString& path, size_t limit) {
  return ReadRegularFile(Narrow(path), limit);
}

bool LinuxFiles::IsReadableFile(const WString& path) {
  // Non-blocking, so that a pipe or a device at the path is told, never waited on.
  const int fd = open(Narrow(path).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return false;
  struct stat info {};
  const bool regular = fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
  close(fd);
  return regular;
}

WString LinuxFiles::DesktopFolder() {
  const char* desktop = g_get_user_special_dir(G_USER_DIRECTORY_DESKTOP);
  return NativeToWide(desktop != nullptr ? desktop : g_get_home_dir());
}
