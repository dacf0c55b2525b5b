// One firmware update, from the Update press to the success page or the
// failure message: the progress paced on timers, the burner's start and
// verdict, the time limits, the device's removal, and the failure outcome. It
// runs on the UI thread and knows nothing of the window that shows it: it shows
// everything through an UpdateView.
#pragma once

#include <cstdint>
#include <functional>

#include "base/diagnostic_log.h"
#include "base/process_values.h"
#include "device/presence_probe.h"
#include "platform/platform.h"
#include "update/burner_runner.h"
#include "update/update_failure.h"

// Timers of the update supervision.
constexpr unsigned TIMER_TYPE_DONGLE = 200000;
constexpr unsigned TIMER_TYPE_HEADSET = 200001;
constexpr unsigned TIMER_UPDATE = 200002;

// What the update shows through the window that owns it.
class UpdateView {
 public:
  virtual ~UpdateView() = default;
  // The updating page, with the bar at 0.
  virtual void ShowUpdatingPage() = 0;
  // The percentage and the bar at `progress`.
  virtual void ShowProgress(int progress) = 0;
  virtual void ShowSuccessPage() = 0;
  // Everything of the update has stopped (timers, burner, log line): the pages'
  // part of the failure is the view's own. Forget the device and the chosen
  // file, tell the owner `message` and go back to the main page.
  virtual void ShowFailure(const WString& message) = 0;
  // Runs `then` after `milliseconds`; no update tick and no device check runs meanwhile.
  virtual void Pause(unsigned milliseconds, std::function<void()> then) = 0;
};

class UpdateSupervision {
 public:
  UpdateSupervision(Platform& platform, ProcessValues& values, DiagnosticLog& log, const PresenceProbe& presence,
                    UpdateView& view);

  // The update of values.currentUpdateType with the chosen file.
  void BeginUpdate(const WString& chosenFile);
  // True when the timer was one of the update's; it has then been handled.
  bool OnTimer(unsigned id);
  // The update's device was found absent during the update: the removal rule,
  // then `then`.
  void RunRemovalRule(std::function<void()> then);
  // The window has gone: a burner still running is followed to its end (or its
  // time limit, and then until the killed burner is gone) and a result not yet
  // judged is logged, so that no second copy of the program can start another
  // burner meanwhile. Blocks.
  void FollowBurnersAfterClose();
  // The session ends regardless of the hold: a flash it cuts is logged.
  void OnSessionEnding();

  int UpdateProgress() const { return updateProgress_; }

 private:
  void OnUpdateTick(unsigned timerId);
  void FinishUpdateTick(unsigned timerId);
  void OnTimeLimitTick();
  // Step 2: the burner starts, unless the file has gone or a burner still runs.
  bool StartBurnerStep();
  void StopUpdateTimers();
  void FailUpdate(const UpdateFailure& failure);
  // After the kill at the time limit with the window closed: waits, bounded, until no burner runs.
  void FollowKilledBurners();
  // After the burner has ended well, the device may leave to restart.
  bool BurnerEndedWell() const;
  uint32_t TimeLimitMs() const;
  UpdateFailure TimeLimitFailure() const;

  Platform& platform_;
  ProcessValues& values_;
  DiagnosticLog& log_;
  const PresenceProbe& presence_;
  UpdateView& view_;
  BurnerRunner burner_;

  UpdateType kind_ = NODEVICE;
  WString chosenFile_;
  int updateProgress_ = 0;
  uint32_t stepTime_ = 0;
  uint32_t watchdogStart_ = 0;
  bool burnerStarted_ = false;
  // The burner's verdict was success; its result has been taken.
  bool burnerEndedWell_ = false;
  bool updating_ = false;
};
