#include "update/update_supervision.h"

#include <algorithm>
#include <string>

namespace {

constexpr unsigned kTickPeriodMs = 50;
constexpr unsigned kTimeLimitPeriodMs = 1000;
constexpr uint32_t kDongleStepMs = 150;
constexpr uint32_t kHeadsetStepMs = 3000;
// The dongle burns in about 15 s. The headset's burn takes about five minutes
// over the air (four minutes is a normal one); three times that covers a slow
// link, and past it something holds the burner that will not let go.
constexpr uint32_t kDongleTimeLimitMs = 60 * 3 * 1000;
constexpr uint32_t kHeadsetTimeLimitMs = 60 * 15 * 1000;
// While the burner still runs, the time-paced progress waits here: the last
// steps belong to the burner's result.
constexpr int kLastTimePacedStep = 99;
// How long the program, its window closed, waits for a burner it killed at the
// time limit to be gone, and how often it looks.
constexpr uint32_t kKilledBurnerWaitMs = 60 * 1000;
constexpr uint32_t kKilledBurnerPollMs = 200;

}  // namespace

UpdateSupervision::UpdateSupervision(Platform& platform, ProcessValues& values, DiagnosticLog& log,
                                     const PresenceProbe& presence, UpdateView& view)
    : platform_(platform),
      values_(values),
      log_(log),
      presence_(presence),
      view_(view),
      burner_(platform.processes, platform.machineHold, platform.codepage, log, values, values.moduleDirectory) {}

void UpdateSupervision::BeginUpdate(const WString& chosenFile) {
  kind_ = values_.currentUpdateType;
  chosenFile_ = chosenFile;
  view_.ShowUpdatingPage();
  values_.burnerRunning.store(0, std::memory_order_release);
  stepTime_ = 0;
  updateProgress_ = 0;
  burnerStarted_ = false;
  burnerEndedWell_ = false;
  updating_ = true;
  switch (kind_) {
    case DevDongle: platform_.window.SetTimer(TIMER_TYPE_DONGLE, kTickPeriodMs); break;
    case DevHeadset: platform_.window.SetTimer(TIMER_TYPE_HEADSET, kTickPeriodMs); break;
    case NODEVICE: FailUpdate(UpdateFailure{FailureCause::kNoDevice, WString()}); break;
  }
}

bool UpdateSupervision::OnTimer(unsigned id) {
  if (id == TIMER_TYPE_DONGLE || id == TIMER_TYPE_HEADSET) {
    OnUpdateTick(id);
  } else if (id == TIMER_UPDATE) {
    OnTimeLimitTick();
  } else {
    return false;
  }
  return true;
}

void UpdateSupervision::OnUpdateTick(unsigned timerId) {
  if (!updating_) return;
  switch (updateProgress_) {
    case 1:
      // The device gets a moment before the burner takes it; no tick runs meanwhile.
      view_.Pause(300, [this, timerId] { FinishUpdateTick(timerId); });
      return;
    case 2:
      if (!StartBurnerStep()) return;
      break;
    case 100: StopUpdateTimers(); break;
    default: break;
  }
  FinishUpdateTick(timerId);
}

bool UpdateSupervision::StartBurnerStep() {
  // Two burners must never write one device: one left by an earlier update that
  // failed, and could not be stopped, or by a copy of the program that was
  // killed in the middle of a flash, ends first.
  if (burner_.BurnersRunning() || platform_.processes.AnyBurnerRunning()) {
    FailUpdate(UpdateFailure{FailureCause::kBurnerStillRunning, WString()});
    return false;
  }
  // The file was checked by its name when it was chosen; it may have gone since.
  if (!platform_.files.IsReadableFile(chosenFile_)) {
    FailUpdate(UpdateFailure{FailureCause::kFirmwareFileGone, chosenFile_});
    return false;
  }
  burner_.Start(kind_, chosenFile_, [this](int pid, int vid) { return presence_.ProbeUsbId(pid, vid); });
  platform_.window.SetTimer(TIMER_UPDATE, kTimeLimitPeriodMs);
  stepTime_ = platform_.clock.TickCount();
  ++updateProgress_;
  watchdogStart_ = stepTime_;
  burnerStarted_ = true;
  return true;
}

void UpdateSupervision::FinishUpdateTick(unsigned timerId) {
  if (!updating_) return;
  if (updateProgress_ <= 100) {
    if (values_.burnerRunning.load(std::memory_order_acquire) == 1) {
      const uint32_t threshold = timerId == TIMER_TYPE_DONGLE ? kDongleStepMs : kHeadsetStepMs;
      const uint32_t now = platform_.clock.TickCount();
      if (updateProgress_ < kLastTimePacedStep && now - stepTime_ > threshold) {
        ++updateProgress_;
        stepTime_ = now;
      }
    } else {
      if (burnerStarted_ && !burnerEndedWell_) {
        if (const std::optional<UpdateFailure> failure = JudgeBurner(burner_.Result())) {
          platform_.shell.DebugOutput(u"FALL!");
          FailUpdate(*failure);
          return;
        }
        burnerEndedWell_ = true;
      }
      platform_.shell.DebugOutput(u"PASS!");
      ++updateProgress_;
      burner_.ClearWorkerMarker();
    }
  }
  view_.ShowProgress(updateProgress_);
  if (updateProgress_ > 100) {
    platform_.window.KillTimer(timerId);
    updating_ = false;
    view_.ShowSuccessPage();
  }
}

void UpdateSupervision::OnTimeLimitTick() {
  // A check held back behind a wait may come after the update has ended.
  if (!updating_) return;
  // Tick differences wrap with the counter, so a wrap is never taken for a long wait.
  if (platform_.clock.TickCount() - watchdogStart_ <= TimeLimitMs()) return;
  platform_.window.KillTimer(TIMER_UPDATE);
  FailUpdate(TimeLimitFailure());
}

void UpdateSupervision::RunRemovalRule(std::function<void()> then) {
  // A device that leaves during an update may only be re-enumerating: it has a
  // moment to come back before the update fails. A headset from 98 % on is
  // finishing by itself, and any device may restart once its burner has ended
  // well: neither ends anything.
  if (kind_ == DevDongle) {
    view_.Pause(1500, [this, then = std::move(then)] {
      if (updating_ && !presence_.IsDongleAttached() && !BurnerEndedWell())
        FailUpdate(UpdateFailure{FailureCause::kDongleRemoved, WString()});
      then();
    });
  } else {
    view_.Pause(5000, [this, then = std::move(then)] {
      if (updating_ && !presence_.IsHeadsetAttached() && updateProgress_ < 98 && !BurnerEndedWell())
        FailUpdate(UpdateFailure{FailureCause::kHeadsetRemoved, WString()});
      then();
    });
  }
}

bool UpdateSupervision::BurnerEndedWell() const {
  if (burnerEndedWell_) return true;
  return burnerStarted_ && values_.burnerRunning.load(std::memory_order_acquire) == 0 && !JudgeBurner(burner_.Result());
}

void UpdateSupervision::FollowBurnersAfterClose() {
  if (burner_.BurnersRunning()) {
    log_.Write(u"STEP CloseDuringUpdate - waiting for burnPy to end");
    for (;;) {
      const uint32_t elapsed = platform_.clock.TickCount() - watchdogStart_;
      if (elapsed > TimeLimitMs()) {
        log_.Write(FailureLogLine(TimeLimitFailure()));
        burner_.Kill();
        FollowKilledBurners();
        return;
      }
      if (burner_.WaitForBurners(std::min<uint32_t>(TimeLimitMs() - elapsed + 1, kTimeLimitPeriodMs))) break;
    }
  }
  // The update this window showed ends here: a result no tick has judged yet,
  // whether the burner ended before the close or while the program waited for
  // it, goes to the log.
  if (updating_ && burnerStarted_ && !burnerEndedWell_ && values_.burnerRunning.load(std::memory_order_acquire) == 0) {
    if (const std::optional<UpdateFailure> failure = JudgeBurner(burner_.Result()))
      log_.Write(FailureLogLine(*failure));
  }
}

void UpdateSupervision::OnSessionEnding() {
  if (burner_.BurnersRunning()) log_.Write(u"STEP SessionEnding - the session ends while burnPy runs");
}

void UpdateSupervision::FollowKilledBurners() {
  // A kill is only a request: taskkill does not wait, and a burner inside a USB
  // transfer ends only when the transfer returns. The single-copy lock is held
  // until the burner is seen gone, so that no new copy puts a second burner on
  // the device meanwhile; a burner that never goes does not keep the program forever.
  const uint32_t killedAt = platform_.clock.TickCount();
  while (!burner_.WaitForBurners(kKilledBurnerPollMs)) {
    if (platform_.clock.TickCount() - killedAt >= kKilledBurnerWaitMs) {
      log_.Write(u"STEP CloseDuringUpdate - burnPy still runs " +
                 AsciiToWide(std::to_string(kKilledBurnerWaitMs / 1000)) +
                 u" s after the kill; the program ends without it");
      return;
    }
  }
  log_.Write(u"STEP CloseDuringUpdate - burnPy has ended");
}

void UpdateSupervision::StopUpdateTimers() {
  platform_.window.KillTimer(TIMER_TYPE_DONGLE);
  platform_.window.KillTimer(TIMER_TYPE_HEADSET);
  platform_.window.KillTimer(TIMER_UPDATE);
}

void UpdateSupervision::FailUpdate(const UpdateFailure& failure) {
  log_.Write(FailureLogLine(failure));
  StopUpdateTimers();
  burner_.Kill();
  burner_.ClearWorkerMarker();
  updating_ = false;
  view_.ShowFailure(FailureMessage(failure, log_.FilePath()));
}

uint32_t UpdateSupervision::TimeLimitMs() const {
  return kind_ == DevDongle ? kDongleTimeLimitMs : kHeadsetTimeLimitMs;
}

UpdateFailure UpdateSupervision::TimeLimitFailure() const {
  return UpdateFailure{kind_ == DevDongle ? FailureCause::kDongleTimeLimit : FailureCause::kHeadsetTimeLimit,
                       WString()};
}
