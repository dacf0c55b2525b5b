#pragma once

#include <cstdint>

struct LocalTimeOfDay {
  int hour = 0;
  int minute = 0;
  int second = 0;
  int millisecond = 0;
};

class Clock {
 public:
  virtual ~Clock() = default;
  // Milliseconds since an arbitrary start; wraps at 2^32 like the system tick counter.
  virtual uint32_t TickCount() = 0;
  virtual LocalTimeOfDay LocalTime() = 0;
  virtual void Sleep(uint32_t milliseconds) = 0;
};
