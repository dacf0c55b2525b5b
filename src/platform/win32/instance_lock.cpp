/*
 * Holds a name for as long as its mutex handle stays open.
 */
#include "platform/win32/instance_lock.h"

#include "platform/win32/wide.h"

InstanceLock::Result Win32InstanceLock::Acquire(const WString& name) {
  HANDLE mutex = CreateMutexW(nullptr, FALSE, ToWide(name).c_str());
  if (mutex == nullptr) return Result::kFailed;
  // A taken name still yields a handle, which would keep the name alive if left open.
  if (GetLastError() == ERROR_ALREADY_EXISTS) {
    CloseHandle(mutex);
    return Result::kAlreadyExists;
  }
  mutex_ = mutex;
  return Result::kAcquired;
}

void Win32InstanceLock::Release() {
  if (mutex_ == nullptr) return;
  ReleaseMutex(mutex_);
  CloseHandle(mutex_);
  mutex_ = nullptr;
}
