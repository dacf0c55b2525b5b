// The Win32 window's answer to the system's drag-icon query, its move to a
// monitor of another density, the end of the session, and tasks posted before
// the window is made.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>

#include "platform/fake/quiet_window_events.h"
#include "platform/win32/window.h"

namespace {

constexpr int kProgramIcon = 220;

// Runs `init` once the window exists, records paints and presses; ignores the rest.
class ScriptedEvents : public QuietWindowEvents {
 public:
  explicit ScriptedEvents(std::function<void()> init) : init_(std::move(init)) {}

  Point pressed{-1, -1};
  Rect paintedFrame;
  double paintedScale = 0;
  int sessionEndings = 0;

  void OnInitDialog() override { init_(); }
  void OnPaint(Picture& frame, const Rect&, const DeviceScale& scale) override {
    paintedFrame = Rect{0, 0, frame.Width(), frame.Height()};
    paintedScale = scale.factor;
  }
  void OnMouseDown(Point client, MouseButton, bool) override { pressed = client; }
  void OnSessionEnding() override { ++sessionEndings; }

 private:
  std::function<void()> init_;
};

TEST(Win32Window, DragIconIsTheProgramsIcon) {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  const HICON programIcon = LoadIconW(instance, MAKEINTRESOURCEW(kProgramIcon));
  ASSERT_NE(programIcon, nullptr) << "the test program carries the icon resource";
  Win32WindowHost host(instance);
  HICON answer = nullptr;
  ScriptedEvents query([&] {
    answer = reinterpret_cast<HICON>(SendMessageW(host.Handle(), WM_QUERYDRAGICON, 0, 0));
    host.EndModal(0);
  });
  host.RunModal(query, 100, 80);
  EXPECT_EQ(answer, programIcon);
}

// A move to a monitor of 144 DPI: the window takes the suggested place and its
// logical size at 1.5 device pixels per logical one (odd sizes round to the
// nearest pixel); the core keeps seeing logical coordinates and gets frames of
// device pixels; back at 96 DPI the window has its own size again.
TEST(Win32Window, FollowsAMoveToAMonitorOfAnotherDensity) {
  Win32WindowHost host(GetModuleHandleW(nullptr));
  RECT at144{}, at96{};
  Rect client144;
  ScriptedEvents* self = nullptr;
  Rect painted;
  double paintedScale = 0;
  Point pressed;
  ScriptedEvents events([&] {
    const HWND window = host.Handle();
    host.MoveWindow(Rect{0, 0, 301, 201});
    RECT suggested{50, 60, 500, 360};
    SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&suggested));
    GetWindowRect(window, &at144);
    client144 = host.ClientRect();
    SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(451, 301));
    pressed = self->pressed;
    ShowWindow(window, SW_SHOW);
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    painted = self->paintedFrame;
    paintedScale = self->paintedScale;
    RECT back{50, 60, 351, 261};
    SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(96, 96), reinterpret_cast<LPARAM>(&back));
    GetWindowRect(window, &at96);
    host.EndModal(0);
  });
  self = &events;
  host.RunModal(events, 100, 80);

  EXPECT_EQ(at144.left, 50);
  EXPECT_EQ(at144.top, 60);
  EXPECT_EQ(at144.right - at144.left, 452);
  EXPECT_EQ(at144.bottom - at144.top, 302);
  EXPECT_EQ(client144, (Rect{0, 0, 301, 201}));
  EXPECT_EQ(pressed.x, 300);
  EXPECT_EQ(pressed.y, 200);
  EXPECT_EQ(painted, (Rect{0, 0, 452, 302}));
  EXPECT_DOUBLE_EQ(paintedScale, 1.5);
  EXPECT_EQ(at96.right - at96.left, 301);
  EXPECT_EQ(at96.bottom - at96.top, 201);
}

// The core hears of the session's end only when it ends after all: the system
// sends WM_ENDSESSION with FALSE when another program refused it.
TEST(Win32Window, TheSessionsEndReachesTheCoreOnlyWhenItEnds) {
  struct Case {
    WPARAM ending;
    int heard;
  };
  for (const Case& c : {Case{TRUE, 1}, Case{FALSE, 0}}) {
    SCOPED_TRACE(c.ending);
    Win32WindowHost host(GetModuleHandleW(nullptr));
    ScriptedEvents events([&] {
      SendMessageW(host.Handle(), WM_ENDSESSION, c.ending, ENDSESSION_LOGOFF);
      host.EndModal(0);
    });
    host.RunModal(events, 100, 80);
    EXPECT_EQ(events.sessionEndings, c.heard);
  }
}

// A task posted before the window is made runs once it is open, on its thread.
TEST(Win32Window, ATaskPostedBeforeTheWindowIsMadeRunsOnceItIsOpen) {
  Win32WindowHost host(GetModuleHandleW(nullptr));
  bool ran = false;
  host.Post([&] {
    ran = true;
    host.EndModal(0);
  });
  ScriptedEvents events([] {});
  host.RunModal(events, 100, 80);
  EXPECT_TRUE(ran);
}

}  // namespace
