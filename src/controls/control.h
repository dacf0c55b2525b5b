// A child control of the main dialog: a core object with a rectangle in the
// dialog's client area, a visible flag and an enabled flag. Its address is its
// identity, the "window handle" the dialog compares commands against.
#pragma once

#include "platform/geometry.h"

class Control {
 public:
  virtual ~Control() = default;

  const Rect& WindowRect() const { return rect_; }
  void MoveWindow(const Rect& rect) { rect_ = rect; }
  bool IsVisible() const { return visible_; }
  void ShowWindow(bool visible) { visible_ = visible; }
  bool IsEnabled() const { return enabled_; }
  void EnableWindow(bool enabled) { enabled_ = enabled; }

 private:
  Rect rect_;
  bool visible_ = true;
  bool enabled_ = true;
};
