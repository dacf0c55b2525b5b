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

// An exclusive flock on a file named after the lock, in the first of its
// places that can hold it; the kernel releases it when the process ends,
// however it ends. A place is used only when it is a folder of this user's
// that no one else can write to, since anyone who can could hold the lock for
// us. Only a lock held by someone else tells "already exists"; a place that
// cannot be used passes the attempt on to the next.
class LinuxInstanceLock : public InstanceLock {
 public:
  // The session's runtime folder, a private folder of the user's in /tmp, the user's state folder.
  LinuxInstanceLock();
  explicit LinuxInstanceLock(std::vector<LockPlace> places) : places_(std::move(places)) {}
  ~LinuxInstanceLock() override { Release(); }

  Result Acquire(const WString& name) override;
  void Release() override;

 private:
  std::vector<LockPlace> places_;
  int fd_ = -1;
};
