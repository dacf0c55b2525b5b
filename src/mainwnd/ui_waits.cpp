#include "mainwnd/ui_waits.h"

void UiWaits::Begin(unsigned milliseconds, std::function<void()> then) {
  if (active_) {
    queued_.push_back({milliseconds, std::move(then)});
    return;
  }
  // Begun by the code now running: it starts before anything still queued.
  Start(milliseconds, std::move(then));
}

void UiWaits::RunOrHoldBack(std::function<void()> event) {
  if (HoldsBack()) {
    queued_.push_back({std::nullopt, std::move(event)});
    return;
  }
  event();
}

void UiWaits::Start(unsigned milliseconds, std::function<void()> then) {
  active_ = true;
  current_ = std::move(then);
  window_.SetTimer(kTimerId, milliseconds);
}

bool UiWaits::OnTimer(unsigned id) {
  if (id != kTimerId || !active_) return id == kTimerId;
  window_.KillTimer(kTimerId);
  std::function<void()> then = std::move(current_);
  // The continuation may itself wait, or open a modal box that lets events through.
  active_ = false;
  then();
  RunQueued();
  return true;
}

void UiWaits::RunQueued() {
  if (runningQueued_) return;
  runningQueued_ = true;
  while (!active_ && !queued_.empty()) {
    Queued next = std::move(queued_.front());
    queued_.pop_front();
    if (next.milliseconds) {
      Start(*next.milliseconds, std::move(next.run));
    } else {
      next.run();
    }
  }
  runningQueued_ = false;
}
