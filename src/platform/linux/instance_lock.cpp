#include "platform/linux/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace {

// The session's runtime folder when there is one; else a private folder of
// this user's in /tmp, refused when someone else owns it or can write to it,
// since they could then hold the lock for us.
std::string LockFolder() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime != nullptr && runtime[0] == '/') return runtime;
  const std::string folder = "/tmp/ht40q-updater-" + std::to_string(getuid());
  mkdir(folder.c_str(), 0700);
  struct stat info {};
  if (lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != getuid() ||
      (info.st_mode & 0022) != 0)
    return std::string();
  return folder;
}

}  // namespace

InstanceLock::Result LinuxInstanceLock::Acquire(const WString& name) {
  const std::string folder = LockFolder();
  if (folder.empty()) return Result::kFailed;
  const std::string path = folder + "/" + Utf16ToUtf8(name) + ".lock";
  const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return Result::kFailed;
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    close(fd);
    return Result::kAlreadyExists;
  }
  fd_ = fd;
  return Result::kAcquired;
}

void LinuxInstanceLock::Release() {
  if (fd_ < 0) return;
  flock(fd_, LOCK_UN);
  close(fd_);
  fd_ = -1;
}
