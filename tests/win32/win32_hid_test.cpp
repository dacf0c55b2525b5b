// How the Win32 HID backend tells the reasons an open failed apart. Wine gives
// every process every HID device and ignores sharing on them, so the refusal
// that Windows gives for a collection held for the system (keyboards and mice),
// ERROR_ACCESS_DENIED, is shown here on a path the system refuses the same way:
// a folder opened as a file.
#include <windows.h>

#include <gtest/gtest.h>

#include "platform/win32/hid.h"
#include "render_test_paths.h"

namespace {

TEST(Win32HidOpen, AccessDeniedIsARefusalAndAMissingPathIsGone) {
  WinTempFolder folder;
  const WString refusing = folder.File("");
  const struct {
    const char* name;
    WString path;
    HidOpenStatus status;
  } cases[] = {
      {"refused", refusing.substr(0, refusing.size() - 1), HidOpenStatus::kRefused},
      {"no such path", folder.File("gone"), HidOpenStatus::kGone},
  };
  Win32Hid hid;
  for (const auto& c : cases) {
    const HidOpenResult opened = hid.Open(c.path, Hid::Access::kReadWrite);
    EXPECT_EQ(opened.status, c.status) << c.name;
    EXPECT_EQ(opened.device, nullptr) << c.name;
  }
}

}  // namespace
