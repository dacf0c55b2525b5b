#pragma once

#include <string>
#include <vector>

#include "platform/instance_lock.h"

// A folder the lock file may lie in. A place that is `created` is made (with
// its parents, private to the user) when it does not exist yet.
struct LockPlace {
  std::string folder;
  bool created = false;
};

// Two locks, both released by the kernel when the process ends, however it ends.
// First a listening socket in the abstract namespace named after the lock and
// the user id, which no folder and no environment variable changes: one copy
// per user, whatever XDG_RUNTIME_DIR or HOME say. A socket of that name held by
// another user is passed over. Then, for copies that share the files but not
// the network namespace (containers), an exclusive flock on a file named after
// the lock, in the first of its places that can hold it. A place is used only
// when it is a folder of this user's that no one else can write to, since anyone
// who can could hold the lock for us. Only a lock held by someone else tells
// "already exists"; a place that cannot be used passes the attempt on to the next.
class LinuxInstanceLock : public InstanceLock {
 public:
  // The socket; then the session's runtime folder, a private folder of the
  // user's in /tmp, the user's state folder.
  LinuxInstanceLock();
  // The file lock in these places only.
  explicit LinuxInstanceLock(std::vector<LockPlace> places) : places_(std::move(places)) {}
  ~LinuxInstanceLock() override { Release(); }

  Result Acquire(const WString& name) override;
  void Release() override;

 private:
  Result AcquireFile(const std::string& name);

  std::vector<LockPlace> places_;
  bool bySocket_ = false;
  int socket_ = -1;
  int fd_ = -1;
};
