/*
 * Takes intervals from the monotonic clock and the time of day from the wall clock, and sleeps
 * through interruptions.
 */
#include "platform/linux/clock.h"

#include <sys/time.h>
#include <time.h>

uint32_t LinuxClock::TickCount() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  const uint64_t milliseconds =
      static_cast<uint64_t>(now.tv_sec) * 1000u + static_cast<uint64_t>(now.tv_nsec) / 1000000u;
  // Keeps the low 32 bits, so the count wraps after about 49.7 days.
  return static_cast<uint32_t>(milliseconds);
}

LocalTimeOfDay LinuxClock::LocalTime() {
  timeval now{};
  gettimeofday(&now, nullptr);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  return LocalTimeOfDay{local.tm_hour, local.tm_min, local.tm_sec, static_cast<int>(now.tv_usec / 1000)};
}

void LinuxClock::Sleep(uint32_t milliseconds) {
  timespec wait{static_cast<time_t>(milliseconds / 1000), static_cast<long>(milliseconds % 1000) * 1000000L};
  // A signal ends nanosleep early with the remainder in wait, so the next round sleeps only that.
  while (nanosleep(&wait, &wait) != 0) {
  }
}
