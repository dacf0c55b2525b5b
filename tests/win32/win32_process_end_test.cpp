// How a burner's end is told from the system's answers: only a wait that saw the
// process end and an exit code read as a final one tell how it ended.
#include <windows.h>

#include <gtest/gtest.h>

#include "platform/win32/process_end.h"

namespace {

TEST(Win32ProcessEnd, OnlyAnEndedProcessWithAReadableFinalCodeIsRead) {
  const struct {
    const char* name;
    DWORD wait;
    bool codeRead;
    DWORD code;
    ProcessEnd end;
  } cases[] = {
      {"clean end", WAIT_OBJECT_0, true, 0, {false, 0, false}},
      {"exit code 1", WAIT_OBJECT_0, true, 1, {false, 1, false}},
      {"access violation", WAIT_OBJECT_0, true, 0xC0000005, {true, 0xC0000005, false}},
      {"just below the exception statuses", WAIT_OBJECT_0, true, 0xBFFFFFFF, {false, 0xBFFFFFFF, false}},
      {"wait failed", WAIT_FAILED, true, 0, {false, 0, true}},
      {"wait abandoned", WAIT_ABANDONED, true, 0, {false, 0, true}},
      {"wait failed, code still active", WAIT_FAILED, true, STILL_ACTIVE, {false, 0, true}},
      {"exit code not read", WAIT_OBJECT_0, false, 0, {false, 0, true}},
      {"still active after the end", WAIT_OBJECT_0, true, STILL_ACTIVE, {false, 0, true}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ProcessEnd end = EndFromWait(c.wait, c.codeRead, c.code);
    EXPECT_EQ(end.unread, c.end.unread);
    if (!c.end.unread) {
      EXPECT_EQ(end.abnormal, c.end.abnormal);
      EXPECT_EQ(end.exitCode, c.end.exitCode);
    }
  }
}

}  // namespace
