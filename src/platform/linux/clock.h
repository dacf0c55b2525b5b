/*
 * Linux's Clock, built on system calls and without state of its own.
 */
#pragma once

#include "platform/clock.h"

class LinuxClock : public Clock {
 public:
  uint32_t TickCount() override;
  LocalTimeOfDay LocalTime() override;
  void Sleep(uint32_t milliseconds) override;
};
