#include "platform/linux/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/linux/files.h"

namespace {

bool IsPrivateFolder(const std::string& folder) {
  struct stat info {};
  return lstat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == getuid() &&
         (info.st_mode & 0022) == 0;
}

}  // namespace

LinuxInstanceLock::LinuxInstanceLock() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime != nullptr && runtime[0] == '/') places_.push_back({runtime, false});
  places_.push_back({"/tmp/ht40q-updater-" + std::to_string(getuid()), true});
  std::string state = Utf16ToUtf8(LinuxFiles().LogRoot());
  state.pop_back();  // the final separator
  places_.push_back({state, true});
}

InstanceLock::Result LinuxInstanceLock::Acquire(const WString& name) {
  const std::string fileName = "/" + Utf16ToUtf8(name) + ".lock";
  for (const LockPlace& place : places_) {
    if (place.created && !IsPrivateFolder(place.folder)) LinuxFiles().MakeDirectory(Utf8ToUtf16(place.folder));
    if (!IsPrivateFolder(place.folder)) continue;
    const int fd = open((place.folder + fileName).c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) continue;
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
      fd_ = fd;
      return Result::kAcquired;
    }
    const int error = errno;
    close(fd);
    if (error == EWOULDBLOCK) return Result::kAlreadyExists;
  }
  return Result::kFailed;
}

void LinuxInstanceLock::Release() {
  if (fd_ < 0) return;
  flock(fd_, LOCK_UN);
  close(fd_);
  fd_ = -1;
}
