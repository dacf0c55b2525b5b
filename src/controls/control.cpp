#include "controls/control.h"

#include "controls/control_layer.h"

Control::~Control() {
  if (layer_ != nullptr) layer_->Remove(*this);
}

void Control::Invalidate() {
  if (layer_ != nullptr) layer_->Invalidate(rect_);
}

void Control::MoveWindow(const Rect& rect) {
  if (rect == rect_) return;
  Invalidate();
  rect_ = rect;
  Invalidate();
}

void Control::ShowWindow(bool visible) {
  if (visible == visible_) return;
  visible_ = visible;
  Invalidate();
}

void Control::EnableWindow(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  if (!enabled && layer_ != nullptr) {
    if (layer_->Focus() == this) layer_->SetFocus(nullptr);
    if (layer_->Capture() == this) layer_->ReleaseCapture();
  }
  OnEnable(enabled);
  Invalidate();
}
