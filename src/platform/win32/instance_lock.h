#pragma once

#include <windows.h>

#include "platform/instance_lock.h"

// A named mutex, created without taking ownership; the name's existence is the test.
class Win32InstanceLock : public InstanceLock {
 public:
  Result Acquire(const WString& name) override;
  void Release() override;

 private:
  HANDLE mutex_ = nullptr;
};
