#pragma once

#include <memory>
#include <mutex>
#include <set>

#include "platform/instance_lock.h"

// Named locks of one fake "system"; give two processes' fakes the same registry.
class FakeLockRegistry {
 public:
  bool Create(const WString& name) {
    std::lock_guard<std::mutex> lock(mutex_);
    return names_.insert(name).second;
  }
  void Close(const WString& name) {
    std::lock_guard<std::mutex> lock(mutex_);
    names_.erase(name);
  }
  bool Held(const WString& name) {
    std::lock_guard<std::mutex> lock(mutex_);
    return names_.count(name) != 0;
  }
  // From now on no lock can be made at all, as when the system has no place for it.
  void BreakDown() {
    std::lock_guard<std::mutex> lock(mutex_);
    broken_ = true;
  }
  bool Broken() {
    std::lock_guard<std::mutex> lock(mutex_);
    return broken_;
  }

 private:
  std::mutex mutex_;
  std::set<WString> names_;
  bool broken_ = false;
};

class FakeInstanceLock : public InstanceLock {
 public:
  explicit FakeInstanceLock(std::shared_ptr<FakeLockRegistry> registry) : registry_(std::move(registry)) {}
  Result Acquire(const WString& name) override {
    if (registry_->Broken()) return Result::kFailed;
    if (!registry_->Create(name)) return Result::kAlreadyExists;
    name_ = name;
    held_ = true;
    return Result::kAcquired;
  }
  void Release() override {
    if (held_) registry_->Close(name_);
    held_ = false;
  }

 private:
  std::shared_ptr<FakeLockRegistry> registry_;
  WString name_;
  bool held_ = false;
};
