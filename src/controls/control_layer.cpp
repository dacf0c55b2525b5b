/*
 * Routes the dialog's events to its controls through four pointers: the capture holder, the focus,
 * the focus saved while the program is inactive, and the control awaiting a leave report. Pointer
 * moves and releases prefer the capture holder over the control hit, while presses and the wheel
 * go by the hit test alone. State is changed before a control is called back, because handlers
 * call into the layer again. The list order serves as paint order, tab order and, read backwards,
 * hit order.
 */
#include "controls/control_layer.h"

#include <algorithm>

#include "controls/focus_cue.h"

namespace {

Point ToControl(const Control& control, Point client) {
  return Point{client.x - control.WindowRect().left, client.y - control.WindowRect().top};
}

bool Meets(const Rect& a, const Rect& b) {
  // Right and bottom edges are exclusive: a rectangle ending at 10 does not meet one starting at
  // 10.
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

}  // namespace

bool ControlLayer::TakesInput(const Control* control) {
  return control != nullptr && control->IsVisible() && control->IsEnabled();
}

bool ControlLayer::TakesFocus(const Control* control) { return TakesInput(control) && control->IsTabStop(); }

ControlLayer::~ControlLayer() {
  // Controls are not owned here and may outlive the layer, so their back pointers are cleared.
  for (Control* control : controls_) control->layer_ = nullptr;
}

void ControlLayer::Add(Control& control) {
  if (control.layer_ == this) return;
  // A control has one layer pointer, so it must leave its old layer before joining this one.
  if (control.layer_ != nullptr) control.layer_->Remove(control);
  controls_.push_back(&control);
  control.layer_ = this;
}

// Drops every pointer to the control without calling its OnCaptureChanged or OnKillFocus.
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
  // Backwards, so that the topmost of overlapping controls wins.
  for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
    if (TakesInput(*it) && (*it)->WindowRect().Contains(client)) return *it;
  }
  return nullptr;
}

bool ControlLayer::OnMouseDown(Point client, MouseButton button, bool doubleClick) {
  Control* target = WindowAt(client);
  if (target == nullptr) return false;
  // Other buttons are taken too, which keeps them from the dialog, but the control is not told.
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
  // After the move, so a TrackLeave made by the handler is already checked against this position.
  FireLeaveUnlessOver(under);
  return target != nullptr;
}

void ControlLayer::OnMouseLeave() { FireLeaveUnlessOver(nullptr); }

void ControlLayer::FireLeaveUnlessOver(Control* under) {
  Control* tracked = leaveTracked_;
  if (tracked == nullptr || tracked == under) return;
  // Cleared first, so each request yields one report and the handler may ask again.
  leaveTracked_ = nullptr;
  tracked->OnMouseLeave();
}

bool ControlLayer::OnMouseWheel(Point client, int delta) {
  Control* target = WindowAt(client);
  return target != nullptr && target->OnMouseWheel(ToControl(*target, client), delta);
}

bool ControlLayer::OnKey(const KeyEvent& key) {
  if (key.key == Key::kTab && !key.modifiers.ctrl && !key.modifiers.alt) {
    if (key.action == KeyAction::kDown) {
      ShowFocusCues();
      MoveFocus(!key.modifiers.shift);
    }
    // The release of Tab is taken as well, though only the press moves the focus.
    return true;
  }
  Control* target = focus_;
  if (!TakesInput(target) || key.key != Key::kSpace) return false;
  if (key.action == KeyAction::kDown) {
    ShowFocusCues();
    target->OnSpaceDown();
  }
  if (key.action == KeyAction::kUp) target->OnSpaceUp();
  return true;
}

// From no focus, Tab starts at the first tab stop and Shift+Tab at the last.
void ControlLayer::MoveFocus(bool forward) {
  const int count = static_cast<int>(controls_.size());
  const auto current = std::find(controls_.begin(), controls_.end(), focus_);
  const int from = current == controls_.end() ? -1 : static_cast<int>(current - controls_.begin());
  for (int step = 1; step <= count; ++step) {
    int index = 0;
    if (from < 0)
      index = forward ? step - 1 : count - step;
    else
      index = ((from + (forward ? step : -step)) % count + count) % count;
    if (TakesFocus(controls_[index])) {
      SetFocus(controls_[index]);
      return;
    }
  }
}

void ControlLayer::ShowFocusCues() {
  if (focusCuesShown_) return;
  focusCuesShown_ = true;
  if (focus_ != nullptr) Invalidate(focus_->WindowRect());
}

void ControlLayer::Press(Control& control) {
  control.OnSpaceDown();
  control.OnSpaceUp();
}

void ControlLayer::FocusOrKeep(Control* control) {
  if (ProgramActive())
    SetFocus(control);
  else
    savedFocus_ = control;
}

void ControlLayer::OnActivate(bool active) {
  if (active) {
    Control* saved = savedFocus_;
    savedFocus_ = nullptr;
    // The saved control may have been hidden or disabled meanwhile, and a focus set since then
    // takes precedence.
    if (focus_ == nullptr && TakesFocus(saved)) SetFocus(saved);
    return;
  }
  if (focus_ != nullptr) {
    savedFocus_ = focus_;
    SetFocus(nullptr);
  }
}

void ControlLayer::OnCaptureLost() {
  // The window has already lost the pointer, so the host is not asked to release it.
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
    // Only the first holder asks the host; when the capture passes between controls the window
    // already has it.
    host_.CapturePointer(true);
  }
}

void ControlLayer::ReleaseCapture() {
  Control* previous = capture_;
  if (previous == nullptr) return;
  // Cleared before the callback, so a handler that releases again finds no holder and the calls do
  // not recurse.
  capture_ = nullptr;
  host_.CapturePointer(false);
  previous->OnCaptureChanged();
}

void ControlLayer::SetFocus(Control* control) {
  if (focus_ == control) return;
  Control* previous = focus_;
  focus_ = control;
  if (focusCuesShown_) {
    if (previous != nullptr) Invalidate(previous->WindowRect());
    if (control != nullptr) Invalidate(control->WindowRect());
  }
  if (previous != nullptr) previous->OnKillFocus();
  // OnKillFocus may move the focus itself; that nested call has then told the owner, and this
  // outdated change is not reported.
  if (focus_ == control) owner_.OnFocusChanged(control);
}

void ControlLayer::PostSliderPosition(int proposed, int senderId) {
  // The posted call holds the owner rather than the layer, so the owner must still exist when it
  // runs.
  ControlOwner* owner = &owner_;
  host_.Post([owner, proposed, senderId] { owner->OnSliderPosition(proposed, senderId); });
}

void ControlLayer::Paint(Picture& frame, const Rect& dirty, const DeviceScale& scale) {
  for (Control* control : controls_) {
    if (control->IsVisible() && Meets(control->WindowRect(), dirty)) control->Paint(frame, scale);
  }
  if (focusCuesShown_ && focus_ != nullptr && focus_->IsVisible() && Meets(focus_->WindowRect(), dirty))
    DrawFocusCue(frame, focus_->WindowRect(), focusCueColor_, scale);
}
