#include "platform/win32/process_end.h"

ProcessEnd EndFromWait(DWORD waitResult, bool codeRead, DWORD exitCode) {
  // A failed wait leaves the process's state unknown, and a process that still
  // reads as running (or a program that returned 259 itself) cannot be told from
  // one that has not ended: none of them is ever taken for an exit code.
  if (waitResult != WAIT_OBJECT_0 || !codeRead || exitCode == STILL_ACTIVE) return ProcessEnd{false, 0, true};
  // Exception statuses (access violation, stack overflow, fail-fast, ...) all lie at 0xC0000000 and above.
  return ProcessEnd{exitCode >= 0xC0000000u, static_cast<uint32_t>(exitCode)};
}
