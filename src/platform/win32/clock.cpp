/*
 * Forwards clock reads and sleeping to Win32.
 */
#include "platform/win32/clock.h"

#include <windows.h>

// Wraps to zero after about 49.7 days; unsigned subtraction still gives the right interval across
// it.
uint32_t Win32Clock::TickCount() { return GetTickCount(); }

LocalTimeOfDay Win32Clock::LocalTime() {
  SYSTEMTIME now;
  GetLocalTime(&now);
  return LocalTimeOfDay{now.wHour, now.wMinute, now.wSecond, now.wMilliseconds};
}

void Win32Clock::Sleep(uint32_t milliseconds) { ::Sleep(milliseconds); }
