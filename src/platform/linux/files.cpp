#include "platform/linux/files.h"

#include <fcntl.h>
#include <glib.h>
#include <limits.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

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
      home = user != nullptr ? user->pw_dir : "/tmp";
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
  const int fd = open(Narrow(path).c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return false;
  // One write call per line: appends from several processes never interleave inside a line.
  const std::string line = bytes + "\n";
  size_t written = 0;
  while (written < line.size()) {
    const ssize_t n = write(fd, line.data() + written, line.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    written += static_cast<size_t>(n);
  }
  close(fd);
  return written == line.size();
}

std::optional<std::string> LinuxFiles::ReadWholeFile(const WString& path, size_t limit) {
  return ReadRegularFile(Narrow(path), limit);
}

WString LinuxFiles::DesktopFolder() {
  const char* desktop = g_get_user_special_dir(G_USER_DIRECTORY_DESKTOP);
  return NativeToWide(desktop != nullptr ? desktop : g_get_home_dir());
}
