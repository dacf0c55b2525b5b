// The Win32 window's answer to the system's drag-icon query.
#include <windows.h>

#include <gtest/gtest.h>

#include "platform/win32/window.h"

namespace {

constexpr int kProgramIcon = 220;

// Asks the running window for its drag icon, then ends the run.
class DragIconQuery : public WindowEvents {
 public:
  explicit DragIconQuery(Win32WindowHost& host) : host_(host) {}
  HICON answer = nullptr;

  void OnInitDialog() override {
    answer = reinterpret_cast<HICON>(SendMessageW(host_.Handle(), WM_QUERYDRAGICON, 0, 0));
    host_.EndModal(0);
  }
  void OnCreate() override {}
  void OnPaint(Picture&, const Rect&, const DeviceScale&) override {}
  void OnMouseDown(Point, MouseButton, bool) override {}
  void OnMouseUp(Point, MouseButton) override {}
  void OnMouseMove(Point, bool) override {}
  void OnMouseLeave() override {}
  void OnMouseWheel(Point, int) override {}
  void OnKey(const KeyEvent&) override {}
  void OnTimer(unsigned) override {}
  void OnDeviceChange() override {}
  void OnClose() override {}
  void OnActivate(bool) override {}
  void OnCaptureLost() override {}
  void OnRestoreRequest() override {}

 private:
  Win32WindowHost& host_;
};

TEST(Win32Window, DragIconIsTheProgramsIcon) {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  const HICON programIcon = LoadIconW(instance, MAKEINTRESOURCEW(kProgramIcon));
  ASSERT_NE(programIcon, nullptr) << "the test program carries the icon resource";
  Win32WindowHost host(instance);
  DragIconQuery query(host);
  host.RunModal(query, 100, 80);
  EXPECT_EQ(query.answer, programIcon);
}

}  // namespace
