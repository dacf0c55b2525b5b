// Waits that the dialog runs on the UI thread without freezing its window: each
// is a one-shot timer and a continuation. While one runs, the dialog handles no
// update tick and holds input and device-change checks back until the waits are
// over, as a blocking wait would; the window still paints and can be closed.
#pragma once

#include <deque>
#include <functional>

#include "platform/window_host.h"

class UiWaits {
 public:
  static constexpr unsigned kTimerId = 200100;

  explicit UiWaits(WindowHost& window) : window_(window) {}

  // Runs `then` after `milliseconds`; a wait begun while another runs starts after it.
  void Begin(unsigned milliseconds, std::function<void()> then);
  bool Active() const { return active_; }
  // True when the tick was the wait's own; the continuation has then run.
  bool OnTimer(unsigned id);
  // Called when a wait and its continuation are over and no other is queued.
  void SetIdleHandler(std::function<void()> onIdle) { onIdle_ = std::move(onIdle); }

 private:
  struct Pending {
    unsigned milliseconds;
    std::function<void()> then;
  };
  void StartNext();

  WindowHost& window_;
  bool active_ = false;
  std::function<void()> current_;
  std::deque<Pending> queued_;
  std::function<void()> onIdle_;
};
