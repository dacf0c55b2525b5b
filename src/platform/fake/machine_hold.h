#pragma once

#include <atomic>
#include <mutex>

#include "platform/machine_hold.h"

// Counts holds instead of holding anything; the test chooses what Begin answers.
class FakeMachineHold : public MachineHold {
 public:
  void SetResult(HoldResult result) {
    std::lock_guard<std::mutex> lock(mutex_);
    result_ = std::move(result);
  }
  HoldResult Begin(const WString& /*who*/, const WString& why) override {
    ++begun_;
    ++held_;
    std::lock_guard<std::mutex> lock(mutex_);
    lastWhy_ = why;
    return result_;
  }
  void End() override {
    ++ended_;
    --held_;
  }
  // Holds begun and not yet ended; read from the test's thread while workers hold.
  int Held() const { return held_.load(); }
  int Begun() const { return begun_.load(); }
  int Ended() const { return ended_.load(); }
  WString LastWhy() {
    std::lock_guard<std::mutex> lock(mutex_);
    return lastWhy_;
  }

 private:
  std::mutex mutex_;
  HoldResult result_{HoldExtent::kSleepAndShutdown, WString()};
  WString lastWhy_;
  std::atomic<int> held_{0};
  std::atomic<int> begun_{0};
  std::atomic<int> ended_{0};
};
