#include "mainwnd/ui_waits.h"

void UiWaits::Begin(unsigned milliseconds, std::function<void()> then) {
  queued_.push_back({milliseconds, std::move(then)});
  if (!active_) StartNext();
}

void UiWaits::StartNext() {
  Pending next = std::move(queued_.front());
  queued_.pop_front();
  active_ = true;
  current_ = std::move(next.then);
  window_.SetTimer(kTimerId, next.milliseconds);
}

bool UiWaits::OnTimer(unsigned id) {
  if (id != kTimerId || !active_) return id == kTimerId;
  window_.KillTimer(kTimerId);
  std::function<void()> then = std::move(current_);
  // The continuation may itself wait, or open a modal box that lets events through.
  active_ = false;
  then();
  if (active_) return true;
  if (!queued_.empty()) {
    StartNext();
  } else if (onIdle_) {
    onIdle_();
  }
  return true;
}
