// Window events that ignore everything: the backend tests and the test tools
// override only the calls they watch.
#pragma once

#include "platform/window_host.h"

class QuietWindowEvents : public WindowEvents {
 public:
  void OnCreate() override {}
  void OnInitDialog() override {}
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
  void OnSessionEnding() override {}
};
