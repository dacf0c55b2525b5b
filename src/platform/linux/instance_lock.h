#pragma once

#include "platform/instance_lock.h"

// An exclusive flock on a file named after the lock, in the user's runtime
// folder; the kernel releases it when the process ends, however it ends.
class LinuxInstanceLock : public InstanceLock {
 public:
  Result Acquire(const WString& name) override;
  void Release() override;
  ~LinuxInstanceLock() override { Release(); }

 private:
  int fd_ = -1;
};
