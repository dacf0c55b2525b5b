// One firmware update on the dialog's timers: the progress, the burner's start
// and result, the time limit, and the failure outcome.
#include "device/usb_ids.h"
#include "mainwnd/nuvex_dlg.h"

namespace {

constexpr unsigned kTickPeriodMs = 50;
constexpr unsigned kTimeLimitPeriodMs = 1000;
constexpr uint32_t kDongleStepMs = 150;
constexpr uint32_t kHeadsetStepMs = 3000;
constexpr uint32_t kDongleTimeLimitMs = 60 * 3 * 1000;
// While the burner still runs, the time-paced progress waits here: the last
// steps belong to the burner's result.
constexpr int kLastTimePacedStep = 99;

bool HasErrorWord(const WString& output) {
  for (const WString& word : {WString(u"Error"), WString(u"Could not find"), WString(u"AssertionError")})
    if (output.find(word) != WString::npos) return true;
  return false;
}

}  // namespace

void CNuvexDlg::BeginUpdate() {
  page_ = PGUPDATING;
  if (progressBar_.Pos() != 0) SetProgressPos(0);
  values_.burnerRunning.store(0, std::memory_order_release);
  stepTime_ = 0;
  updateProgress_ = 0;
  switch (values_.currentUpdateType) {
    case DevDongle:
      platform_.window.SetTimer(TIMER_TYPE_DONGLE, kTickPeriodMs);
      ShowPageControls();
      break;
    case DevHeadset:
      platform_.window.SetTimer(TIMER_TYPE_HEADSET, kTickPeriodMs);
      ShowPageControls();
      break;
    case NODEVICE:
      log_.Write(u"UpdateFall: m_icurUpdateType == NODEVICE");
      FailUpdate();
      break;
  }
}

void CNuvexDlg::OnUpdateTick(unsigned timerId) {
  const bool dongle = timerId == TIMER_TYPE_DONGLE;
  switch (updateProgress_) {
    case 1:
      // The device gets a moment before the burner takes it; no tick runs meanwhile.
      waits_.Begin(300, [this, timerId] { FinishUpdateTick(timerId); });
      return;
    case 2: {
      burner_.Start(dongle ? DevDongle : DevHeadset, chosenFile_,
                    [this](int pid, int vid) { return presence_.ProbeUsbId(pid, vid); });
      if (dongle) platform_.window.SetTimer(TIMER_UPDATE, kTimeLimitPeriodMs);
      stepTime_ = platform_.clock.TickCount();
      ++updateProgress_;
      if (dongle) watchdogStart_ = platform_.clock.TickCount();
      break;
    }
    case 100: StopUpdateTimers(); break;
    default: break;
  }
  FinishUpdateTick(timerId);
}

void CNuvexDlg::FinishUpdateTick(unsigned timerId) {
  if (updateProgress_ <= 100) {
    if (values_.burnerRunning.load(std::memory_order_acquire) == 1) {
      const uint32_t threshold = timerId == TIMER_TYPE_DONGLE ? kDongleStepMs : kHeadsetStepMs;
      const uint32_t now = platform_.clock.TickCount();
      if (updateProgress_ < kLastTimePacedStep && now - stepTime_ > threshold) {
        ++updateProgress_;
        stepTime_ = now;
      }
    } else {
      const BurnerResult result = burner_.Result();
      // The error words decide first; a burner that died fails even without one, since it may
      // have left the device half written.
      WString failureLine;
      if (result.state == BurnerRunState::kNotStarted) {
        failureLine = result.failureLine;
      } else if (HasErrorWord(values_.burnerOutput)) {
        failureLine = u"UpdateFall: OnTimer-TIMER_TYPE_DONGLE-Error(3-99)";
      } else if (result.state == BurnerRunState::kEndedAbnormally) {
        failureLine = result.failureLine;
      }
      if (!failureLine.empty()) {
        platform_.shell.DebugOutput(u"FALL!");
        log_.Write(failureLine);
        FailUpdate();
        return;
      }
      platform_.shell.DebugOutput(u"PASS!");
      ++updateProgress_;
      values_.burnerOutput.clear();
      burner_.ClearWorkerMarker();
    }
  }
  platform_.window.Invalidate(kPercentageArea);
  ApplyProgressToBar();
  if (updateProgress_ > 100) {
    platform_.window.KillTimer(timerId);
    page_ = PGSUCCESS;
    ShowPageControls();
  }
}

void CNuvexDlg::ApplyProgressToBar() {
  if (updateProgress_ != progressBar_.Pos()) SetProgressPos(updateProgress_);
}

void CNuvexDlg::OnTimeLimitTick() {
  // Tick differences wrap with the counter, so a wrap is never taken for a long wait.
  if (platform_.clock.TickCount() - watchdogStart_ <= kDongleTimeLimitMs) return;
  platform_.window.KillTimer(TIMER_UPDATE);
  log_.Write(u"UpdateFall: OnTimer-TIMER_UPDATE > 60*3*1000ms");
  FailUpdate();
}

void CNuvexDlg::StopUpdateTimers() {
  platform_.window.KillTimer(TIMER_TYPE_DONGLE);
  platform_.window.KillTimer(TIMER_TYPE_HEADSET);
  platform_.window.KillTimer(TIMER_UPDATE);
}

void CNuvexDlg::FailUpdate() {
  StopUpdateTimers();
  burner_.Kill();
  chosenFile_.clear();
  burner_.ClearWorkerMarker();
  nextButton_.EnableWindow(false);
  values_.currentUpdateType = NODEVICE;
  values_.burnerOutput.clear();
  platform_.window.ShowMessage(u"Update Fail", u"Corvane HT40Q Updater", MessageIcon::kError);
  page_ = PGMAIN;
  ShowPageControls();
  StartDevicePoll();
}
