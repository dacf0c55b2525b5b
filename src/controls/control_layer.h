// The dialog's child controls as one layer: the dialog feeds it its window
// events; the layer hit-tests, keeps the pointer capture, the keyboard focus and
// the leave report, paints the controls over the dialog's frame, and carries
// the controls' messages to their owner.
//
// Keyboard: Tab and Shift+Tab move the focus among the visible, enabled controls
// in the order they were added, wrapping around; Space presses the focused one.
// As Windows shows focus rectangles only once the keyboard has been used, the
// focused control is outlined only after the first Tab or Space.
#pragma once

#include <cstdint>
#include <vector>

#include "controls/control.h"
#include "controls/control_owner.h"
#include "platform/window_host.h"

class ControlLayer {
 public:
  ControlLayer(WindowHost& host, ControlOwner& owner) : host_(host), owner_(owner) {}
  ControlLayer(const ControlLayer&) = delete;
  ControlLayer& operator=(const ControlLayer&) = delete;
  ~ControlLayer();

  // Later controls lie on top of earlier ones.
  void Add(Control& control);
  void Remove(Control& control);

  // The dialog's events. Each returns whether a control took the event; when
  // none did, the dialog handles it itself (the drag strip, its keys).
  bool OnMouseDown(Point client, MouseButton button, bool doubleClick);
  bool OnMouseUp(Point client, MouseButton button);
  bool OnMouseMove(Point client, bool leftDown);
  void OnMouseLeave();
  bool OnMouseWheel(Point client, int delta);
  // Tab, Shift+Tab and Space.
  bool OnKey(const KeyEvent& key);
  void OnActivate(bool active);
  void OnCaptureLost();
  // Paints every visible control that meets `dirty` over the dialog's frame of
  // device pixels at `scale`, and the focus outline over the focused one once the
  // keyboard has been used.
  void Paint(Picture& frame, const Rect& dirty, const DeviceScale& scale = DeviceScale{});
  // The focus outline's colour (0x00BBGGRR).
  void SetFocusCueColor(uint32_t colorRef) { focusCueColor_ = colorRef; }

  // In the order they were added: the tab order.
  const std::vector<Control*>& Controls() const { return controls_; }
  // Visible and enabled: the control can take the pointer's input and a reader's press.
  static bool TakesInput(const Control* control);
  // And a tab stop: the control can hold the keyboard focus.
  static bool TakesFocus(const Control* control);
  // Space's press and release on `control`, wherever the focus is.
  void Press(Control& control);
  // The focus moves to `control` (null: to the window itself); while the program
  // is inactive, it is kept for when the program is activated again.
  void FocusOrKeep(Control* control);

  // For the controls.
  Control* Capture() const { return capture_; }
  void SetCapture(Control& control);
  // Releases the capture whoever holds it.
  void ReleaseCapture();
  Control* Focus() const { return focus_; }
  // The focus, or while the program is inactive the focus kept for its return.
  Control* ChosenFocus() const { return focus_ != nullptr ? focus_ : savedFocus_; }
  // Null takes the focus away from every control.
  void SetFocus(Control* control);
  // The control gets one OnMouseLeave once the pointer is seen off it.
  void TrackLeave(Control& control) { leaveTracked_ = &control; }
  // The window under a client point: a visible, enabled control, or null for
  // any other window (the dialog's own surface, or outside the client area).
  Control* WindowAt(Point client) const;
  // Whether the program owns the active window.
  bool ProgramActive() const { return host_.IsActive(); }
  void SendCommand(Control& sender) { owner_.OnButtonCommand(sender); }
  void PostSliderPosition(int proposed, int senderId);
  void Invalidate(const Rect& rect) { host_.Invalidate(rect); }
  // The control was shown or hidden, enabled or disabled, or given another caption.
  void ControlChanged(Control& control) { owner_.OnControlChanged(control); }

 private:
  void FireLeaveUnlessOver(Control* under);
  void MoveFocus(bool forward);
  void ShowFocusCues();

  WindowHost& host_;
  ControlOwner& owner_;
  std::vector<Control*> controls_;
  Control* capture_ = nullptr;
  Control* focus_ = nullptr;
  // The focus to give back when the program is activated again.
  Control* savedFocus_ = nullptr;
  Control* leaveTracked_ = nullptr;
  bool focusCuesShown_ = false;
  uint32_t focusCueColor_ = 0xFFFFFF;
};
