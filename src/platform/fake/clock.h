#pragma once

#include <atomic>

#include "platform/clock.h"

// Time moves only when the test (or a Sleep) moves it. Worker threads read it too.
class FakeClock : public Clock {
 public:
  uint32_t TickCount() override { return tick_.load(); }
  LocalTimeOfDay LocalTime() override { return time_; }
  void Sleep(uint32_t milliseconds) override {
    tick_ += milliseconds;
    slept_ += milliseconds;
  }

  void Advance(uint32_t milliseconds) { tick_ += milliseconds; }
  void SetTick(uint32_t tick) { tick_ = tick; }
  void SetLocalTime(LocalTimeOfDay time) { time_ = time; }
  uint64_t TotalSlept() const { return slept_.load(); }

 private:
  std::atomic<uint32_t> tick_{0};
  std::atomic<uint64_t> slept_{0};
  LocalTimeOfDay time_{9, 5, 3, 7};
};
