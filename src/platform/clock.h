// Threads: each call says which threads may make it.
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
  // UI thread only: the waits, the update's pacing and the announcements' spacing.
  virtual uint32_t TickCount() = 0;
  // Any thread, several at once: every log line is stamped with it, on the thread that writes it.
  virtual LocalTimeOfDay LocalTime() = 0;
  // Any thread, several at once: a device poll's worker waits for the device's reply.
  virtual void Sleep(uint32_t milliseconds) = 0;
};
