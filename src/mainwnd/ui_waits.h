// Waits that the dialog runs on the UI thread without freezing its window, and
// the events that come during them: each wait is a one-shot timer and a
// continuation. While one runs, the dialog handles no update tick, and presses,
// keys and device checks are held back in the same queue as the waits still to
// come, to run in the order they came once the wait is over, as after a blocking
// wait on this thread; the window still paints and can be closed.
#pragma once

#include <deque>
#include <functional>
#include <optional>

#include "platform/window_host.h"

class UiWaits {
 public:
  static constexpr unsigned kTimerId = 200100;

  explicit UiWaits(WindowHost& window) : window_(window) {}

  // Runs `then` after `milliseconds`; a wait begun while another runs starts after it.
  void Begin(unsigned milliseconds, std::function<void()> then);
  // Runs `event` now, or, while a wait runs or events before it are still held
  // back, after them. One rule: whatever is queued runs in the order it came, and
  // a wait holds back everything after it until its time has passed.
  void RunOrHoldBack(std::function<void()> event);
  bool Active() const { return active_; }
  // Whether an event that comes now is held back.
  bool HoldsBack() const { return active_ || (!queued_.empty() && !runningQueued_); }
  // True when the tick was the wait's own; the continuation has then run.
  bool OnTimer(unsigned id);
  // Nothing queued runs any more (the dialog is ending).
  void DropQueued() { queued_.clear(); }

 private:
  struct Queued {
    std::optional<unsigned> milliseconds;  // a wait; none for a held-back event
    std::function<void()> run;
  };
  void Start(unsigned milliseconds, std::function<void()> then);
  void RunQueued();

  WindowHost& window_;
  bool active_ = false;
  // Set while queued events run, so that one of them is never held back behind the rest.
  bool runningQueued_ = false;
  std::function<void()> current_;
  std::deque<Queued> queued_;
};
