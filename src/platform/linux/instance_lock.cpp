#include "platform/linux/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdlib>

#include "platform/linux/files.h"
#include "platform/linux/private_folder.h"

namespace {

// The socket's address in the abstract namespace: a leading NUL, then the lock's
// name and the user id, cut to fit.
socklen_t SocketAddress(const std::string& name, sockaddr_un& address) {
  address = sockaddr_un{};
  address.sun_family = AF_UNIX;
  const std::string key = name + " " + std::to_string(getuid());
  const size_t length = key.copy(address.sun_path + 1, sizeof address.sun_path - 1);
  return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + length);
}

// Whether the listening socket at `address` is confirmed to be this user's.
// Any local user can bind the name for another user's id, and fill its backlog
// so that nobody can connect: a socket whose owner cannot be confirmed is not
// taken for this user's copy; the lock file in the user's own folder decides.
bool HeldByThisUser(const sockaddr_un& address, socklen_t length) {
  const int probe = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (probe < 0) return false;
  bool ours = false;
  if (connect(probe, reinterpret_cast<const sockaddr*>(&address), length) == 0) {
    ucred peer{};
    socklen_t size = sizeof peer;
    ours = getsockopt(probe, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == getuid();
  }
  close(probe);
  return ours;
}

}  // namespace

LinuxInstanceLock::LinuxInstanceLock() : bySocket_(true) {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime != nullptr && runtime[0] == '/') places_.push_back({runtime, false});
  places_.push_back({"/tmp/ht40q-updater-" + std::to_string(getuid()), true});
  std::string state = WideToNative(LinuxFiles().LogRoot());
  if (!state.empty()) {
    state.pop_back();  // the final separator
    places_.push_back({state, true});
  }
}

InstanceLock::Result LinuxInstanceLock::Acquire(const WString& name) {
  const std::string narrowName = WideToNative(name);
  bool heldByUser = false;
  if (bySocket_) {
    sockaddr_un address;
    const socklen_t length = SocketAddress(narrowName, address);
    socket_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket_ >= 0 &&
        (bind(socket_, reinterpret_cast<const sockaddr*>(&address), length) != 0 || listen(socket_, SOMAXCONN) != 0)) {
      heldByUser = errno == EADDRINUSE && HeldByThisUser(address, length);
      close(socket_);
      socket_ = -1;
    }
    if (heldByUser) return Result::kAlreadyExists;
  }
  const Result file = AcquireFile(narrowName);
  if (file == Result::kAlreadyExists) Release();
  if (file == Result::kFailed && socket_ >= 0) return Result::kAcquired;
  return file;
}

InstanceLock::Result LinuxInstanceLock::AcquireFile(const std::string& name) {
  const std::string fileName = "/" + name + ".lock";
  for (const LockPlace& place : places_) {
    if (place.created && !IsPrivateFolder(place.folder)) LinuxFiles().MakeDirectory(NativeToWide(place.folder));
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
  if (socket_ >= 0) close(socket_);
  socket_ = -1;
  if (fd_ < 0) return;
  flock(fd_, LOCK_UN);
  close(fd_);
  fd_ = -1;
}
