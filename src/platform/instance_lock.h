#pragma once

#include "platform/wtext.h"

// A system-wide named lock that tells a second copy, before it shows anything,
// that a first copy runs. Released by the system when the holding process ends.
// Threads: every call comes from the UI thread only.
class InstanceLock {
 public:
  enum class Result { kAcquired, kAlreadyExists, kFailed };
  virtual ~InstanceLock() = default;
  virtual Result Acquire(const WString& name) = 0;
  // Releases and closes a lock this process acquired; nothing otherwise.
  virtual void Release() = 0;
};
