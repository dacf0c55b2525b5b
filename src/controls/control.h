// A child control of the main dialog: a core object with a rectangle in the
// dialog's client area, a visible flag and an enabled flag. Its address is its
// identity, the "window handle" the dialog compares commands against. Input
// reaches it from the ControlLayer in control coordinates (0, 0 is its top left).
#pragma once

#include "platform/device_scale.h"
#include "platform/geometry.h"
#include "platform/picture.h"

class ControlLayer;

class Control {
 public:
  Control() = default;
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;
  virtual ~Control();

  const Rect& WindowRect() const { return rect_; }
  int Width() const { return rect_.Width(); }
  int Height() const { return rect_.Height(); }
  // Repaints the old and the new area when the rectangle changes.
  void MoveWindow(const Rect& rect);
  bool IsVisible() const { return visible_; }
  // Repaints the area when the flag changes, and tells the owner. A hidden
  // control gives up the keyboard focus.
  void ShowWindow(bool visible);
  bool IsEnabled() const { return enabled_; }
  // On a change: a disabled control loses the focus and the pointer capture,
  // OnEnable runs, the control is repainted and the owner is told.
  void EnableWindow(bool enabled);

  // Marks the whole control for repainting.
  void Invalidate();
  // Composes the control into `frame`, whose pixels are device pixels at
  // `scale`, at its rectangle's device image.
  virtual void Paint(Picture& frame, const DeviceScale& scale) = 0;

  // Input, in control coordinates. A press, release or wheel reaches a visible,
  // enabled control under the pointer; moves and releases go to the control
  // that holds the pointer capture wherever the pointer is.
  virtual void OnLeftDown(Point /*at*/, bool /*doubleClick*/) {}
  virtual void OnLeftUp(Point /*at*/) {}
  virtual void OnMouseMove(Point /*at*/, bool /*leftDown*/) {}
  // The leave report asked for with ControlLayer::TrackLeave.
  virtual void OnMouseLeave() {}
  // Returns whether the wheel is handled; otherwise the dialog gets it too.
  virtual bool OnMouseWheel(Point /*at*/, int /*delta*/) { return false; }
  virtual void OnSpaceDown() {}
  virtual void OnSpaceUp() {}
  virtual void OnKillFocus() {}
  // The control no longer holds the pointer capture (released or taken away).
  virtual void OnCaptureChanged() {}
  virtual void OnEnable(bool /*enabled*/) {}
  // Whether Tab stops on the control; one that only shows something is passed over.
  virtual bool IsTabStop() const { return true; }

  // Null while the control belongs to no layer.
  ControlLayer* Layer() const { return layer_; }
  // Dialog client coordinates of a point in control coordinates.
  Point ToClient(Point at) const { return Point{at.x + rect_.left, at.y + rect_.top}; }
  // The hover rule the skinned controls share, from the capture test on: while
  // the program is active a control that lacks the capture takes it and the
  // hover (asking once for the leave report); one that holds it and sees the
  // pointer over another window drops the hover, and the capture too unless the
  // left button is held. `hover` is the control's flag, 0 or 1.
  void FollowHover(int& hover, Point at, bool leftDown);

 private:
  friend class ControlLayer;

  Rect rect_;
  bool visible_ = true;
  bool enabled_ = true;
  ControlLayer* layer_ = nullptr;
};
