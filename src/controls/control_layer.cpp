#include "controls/control_layer.h"

#include <algorithm>

namespace {

Point ToControl(const Control& control, Point client) {
  return Point{client.x - control.WindowRect().left, client.y - control.WindowRect().top};
}

bool Meets(const Rect& a, const Rect& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

bool TakesInput(const Control* control) { return control != nullptr && control->IsVisible() && control->IsEnabled(); }

}  // namespace

ControlLayer::~ControlLayer() {
  for (Control* control : controls_) control->layer_ = nullptr;
}

void ControlLayer::Add(Control& control) {
  if (control.layer_ == this) return;
  if (control.layer_ != nullptr) control.layer_->Remove(control);
  controls_.push_back(&control);
  control.layer_ = this;
}

void ControlLayer::Remove(Control& control) {
  controls_.erase(std::remove(controls_.begin(), controls_.end(), &control), controls_.end());
  control.layer_ = nullptr;
  if (capture_ == &control) {
    capture_ = nullptr;
    host_.CapturePointer(false);
  }
  if (focus_ == &control) focus_ = nullptr;
  if (savedFocus_ == &control) savedFocus_ = nullptr;
  if (leaveTracked_ == &control) leaveTracked_ = nullptr;
}

Control* ControlLayer::WindowAt(Point client) const {
  if (!host_.ClientRect().Contains(client)) return nullptr;
  for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
    if (TakesInput(*it) && (*it)->WindowRect().Contains(client)) return *it;
  }
  return nullptr;
}

bool ControlLayer::OnMouseDown(Point client, MouseButton button, bool doubleClick) {
  Control* target = WindowAt(client);
  if (target == nullptr) return false;
  if (button == MouseButton::kLeft) target->OnLeftDown(ToControl(*target, client), doubleClick);
  return true;
}

bool ControlLayer::OnMouseUp(Point client, MouseButton button) {
  Control* target = capture_ != nullptr ? capture_ : WindowAt(client);
  if (target == nullptr) return false;
  if (button == MouseButton::kLeft) target->OnLeftUp(ToControl(*target, client));
  return true;
}

bool ControlLayer::OnMouseMove(Point client, bool leftDown) {
  Control* under = WindowAt(client);
  Control* target = capture_ != nullptr ? capture_ : under;
  if (target != nullptr) target->OnMouseMove(ToControl(*target, client), leftDown);
  FireLeaveUnlessOver(under);
  return target != nullptr;
}

void ControlLayer::OnMouseLeave() { FireLeaveUnlessOver(nullptr); }

void ControlLayer::FireLeaveUnlessOver(Control* under) {
  Control* tracked = leaveTracked_;
  if (tracked == nullptr || tracked == under) return;
  leaveTracked_ = nullptr;
  tracked->OnMouseLeave();
}

bool ControlLayer::OnMouseWheel(Point client, int delta) {
  Control* target = WindowAt(client);
  return target != nullptr && target->OnMouseWheel(ToControl(*target, client), delta);
}

bool ControlLayer::OnKey(const KeyEvent& key) {
  Control* target = focus_;
  if (!TakesInput(target) || key.key != Key::kSpace) return false;
  if (key.action == KeyAction::kDown) target->OnSpaceDown();
  if (key.action == KeyAction::kUp) target->OnSpaceUp();
  return true;
}

void ControlLayer::OnActivate(bool active) {
  if (active) {
    Control* saved = savedFocus_;
    savedFocus_ = nullptr;
    if (focus_ == nullptr && TakesInput(saved)) SetFocus(saved);
    return;
  }
  if (focus_ != nullptr) {
    savedFocus_ = focus_;
    SetFocus(nullptr);
  }
}

void ControlLayer::OnCaptureLost() {
  Control* holder = capture_;
  capture_ = nullptr;
  if (holder != nullptr) holder->OnCaptureChanged();
}

void ControlLayer::SetCapture(Control& control) {
  if (capture_ == &control) return;
  Control* previous = capture_;
  capture_ = &control;
  if (previous != nullptr) {
    previous->OnCaptureChanged();
  } else {
    host_.CapturePointer(true);
  }
}

void ControlLayer::ReleaseCapture() {
  Control* previous = capture_;
  if (previous == nullptr) return;
  capture_ = nullptr;
  host_.CapturePointer(false);
  previous->OnCaptureChanged();
}

void ControlLayer::SetFocus(Control* control) {
  if (focus_ == control) return;
  Control* previous = focus_;
  focus_ = control;
  if (previous != nullptr) previous->OnKillFocus();
  if (control != nullptr && focus_ == control) control->OnSetFocus();
}

void ControlLayer::PostVScroll(int code) {
  ControlOwner* owner = &owner_;
  host_.Post([owner, code] { owner->OnButtonVScroll(code); });
}

void ControlLayer::PostSliderPosition(int proposed, int senderId) {
  ControlOwner* owner = &owner_;
  host_.Post([owner, proposed, senderId] { owner->OnSliderPosition(proposed, senderId); });
}

void ControlLayer::Paint(Picture& frame, const Rect& dirty, const DeviceScale& scale) {
  for (Control* control : controls_) {
    if (control->IsVisible() && Meets(control->WindowRect(), dirty)) control->Paint(frame, scale);
  }
}
