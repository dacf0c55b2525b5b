#include "mainwnd/page_focus.h"

void PageFocus::ShowPage(Control* mainButton, const std::function<void()>& show) {
  mainButton_ = mainButton;
  showingPage_ = true;
  show();
  showingPage_ = false;
  Land();
}

void PageFocus::OfferToNext(Control& next) {
  const Control* chosen = controls_.ChosenFocus();
  if (chosen == nullptr || chosen == parked_) controls_.FocusOrKeep(&next);
}

void PageFocus::OnFocusChanged(Control* focus) {
  // A window that merely loses activation keeps its place for readers.
  if (losingActivation_) return;
  if (focus != parked_) parked_ = nullptr;
  if (focus == nullptr && !showingPage_ && systemDialogsOpen_ == 0) {
    Land();
    if (controls_.Focus() != nullptr) return;
  }
  TellReaders(focus);
}

void PageFocus::OnActivate(bool active) {
  losingActivation_ = !active;
  controls_.OnActivate(active);
  losingActivation_ = false;
}

void PageFocus::WithSystemDialog(const std::function<void()>& show) {
  ++systemDialogsOpen_;
  window_.NotifyAccessible(AccessibleChange::kStructure, 0);
  show();
  --systemDialogsOpen_;
  window_.NotifyAccessible(AccessibleChange::kStructure, 0);
  TellReaders(controls_.Focus());
}

void PageFocus::Land() {
  Control* target = ControlLayer::TakesFocus(mainButton_) ? mainButton_ : nullptr;
  for (const ControlSpec& spec : kDialogControls) {
    if (target == nullptr && !spec.windowButton && ControlLayer::TakesFocus(&controlSet_.Of(spec.control)))
      target = &controlSet_.Of(spec.control);
  }
  // Minimize ends nothing if pressed by mistake. The focus is only parked
  // there, and gives way to Next once that can take it.
  Control* minimize = &controlSet_.Of(DialogControl::kMinimize);
  if (target == nullptr && ControlLayer::TakesFocus(minimize)) {
    target = minimize;
    parked_ = target;
  }
  controls_.FocusOrKeep(target);
}

void PageFocus::TellReaders(Control* focus) {
  window_.NotifyAccessible(AccessibleChange::kFocus, controlSet_.ReaderId(focus));
}
