/*
 * Keeps a control's rectangle and flags in step with the layer it belongs to. The show and enable
 * setters store the flag before they call the layer, so whatever those calls reach sees the new
 * state. Without a layer the state still changes and the layer's part is skipped.
 */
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
  // Invalidate reads rect_, so the old area has to be marked before rect_ is overwritten.
  Invalidate();
  rect_ = rect;
  Invalidate();
}

void Control::ShowWindow(bool visible) {
  if (visible == visible_) return;
  visible_ = visible;
  if (!visible && layer_ != nullptr && layer_->Focus() == this) layer_->SetFocus(nullptr);
  Invalidate();
  if (layer_ != nullptr) layer_->ControlChanged(*this);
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
  if (layer_ != nullptr) layer_->ControlChanged(*this);
}

void Control::FollowHover(int& hover, Point at, bool leftDown) {
  ControlLayer* layer = Layer();
  if (layer == nullptr) return;
  if (layer->Capture() != this && layer->ProgramActive()) {
    if (hover == 0) layer->TrackLeave(*this);
    hover = 1;
    layer->SetCapture(*this);
    Invalidate();
    return;
  }
  if (layer->WindowAt(ToClient(at)) == this) return;
  if (hover == 1) {
    hover = 0;
    Invalidate();
  }
  // While the left button is held the capture stays, so the release still arrives here.
  if (!leftDown && layer->Capture() == this) layer->ReleaseCapture();
}
