// The device watch: which device is attached and what version it reports,
// followed as devices come and go.
#include <thread>

#include "device/hid_com.h"
#include "device/usb_ids.h"
#include "mainwnd/nuvex_dlg.h"

void CNuvexDlg::RegisterDeviceNotices() { platform_.deviceNotices.Register(); }

void CNuvexDlg::StartDevicePoll() {
  // A superseded poll runs to its end and then applies nothing. The worker is
  // never waited for: it keeps its own handle to the log and reaches the dialog
  // only through `shared`, so it may outlive both; the platform outlives it.
  const uint32_t generation = ++pollGeneration_;
  std::thread([probe = presence_, &hid = platform_.hid, &clock = platform_.clock, &window = platform_.window,
               log = log_, shared = shared_, generation]() mutable {
    const bool dongle = probe.IsDongleAttached();
    const bool headset = probe.IsHeadsetAttached();
    UpdateType kind = NODEVICE;
    WString version;
    if (headset) {
      kind = DevHeadset;
      version = CHIDCom(hid, clock, &log).QueryVersion(kHeadsetPid);
    } else if (dongle) {
      kind = DevDongle;
      version = CHIDCom(hid, clock, &log).QueryVersion(kDonglePid);
    }
    window.Post([shared, kind, dongle, headset, version, generation] {
      if (shared->dialog != nullptr) shared->dialog->ApplyDevicePoll(kind, dongle, headset, version, generation);
    });
  }).detach();
}

void CNuvexDlg::ApplyDevicePoll(UpdateType kind, bool dongle, bool headset, const WString& version,
                                uint32_t generation) {
  if (generation != pollGeneration_) return;
  values_.deviceVersion = version;
  if (page_ == PGMAIN) {
    values_.currentUpdateType = kind;
    if (controlsBuilt_) {
      nextButton_.EnableWindow(kind != NODEVICE);
      fileButton_.EnableWindow(true);
      // A device found while the owner has chosen nothing else: Next is the way on.
      const Control* chosen = controls_.ChosenFocus();
      if (kind != NODEVICE && (chosen == nullptr || chosen == parkedFocus_)) controls_.FocusOrKeep(&nextButton_);
    }
  } else if (page_ == PGUPDATE) {
    if (controlsBuilt_)
      updateButton_.EnableWindow(values_.currentUpdateType == kind && kind != NODEVICE && HasChosenFile());
    if (values_.currentUpdateType != NODEVICE && kind != NODEVICE && values_.currentUpdateType != kind) {
      // The owner swapped devices: the page starts over for the other kind.
      values_.currentUpdateType = kind;
      EnterUpdatePage();
      ShowPageControls();
    }
    if (controlsBuilt_) fileButton_.EnableWindow(values_.currentUpdateType != NODEVICE);
    // The page shows the version the poll has just read.
    platform_.window.InvalidateAll();
    PageContentChanged();
  }
  AnnounceDeviceChange(dongle, headset);
}

void CNuvexDlg::OnCheckPVID() {
  // Plugging brings several notices at once; the devices settle for a moment first.
  waits_.Begin(20, [this] { CheckDevicesAfterSettling(); });
}

void CNuvexDlg::CheckDevicesAfterSettling() {
  const bool dongle = presence_.IsDongleAttached();
  const bool headset = presence_.IsHeadsetAttached();
  const UpdateType type = values_.currentUpdateType;
  if ((type == DevDongle && !dongle) || (type == DevHeadset && !headset)) {
    if (controlsBuilt_) nextButton_.EnableWindow(false);
    if (page_ == PGUPDATING) {
      supervision_.RunRemovalRule([this, dongle, headset] { FinishDeviceCheck(dongle, headset); });
      return;
    }
    ForgetGoneDevice();
  }
  FinishDeviceCheck(dongle, headset);
}

void CNuvexDlg::ForgetGoneDevice() {
  if (page_ == PGMAIN) {
    values_.currentUpdateType = NODEVICE;
  } else if (page_ == PGUPDATE) {
    // The update type stays, so the same device can come back; its file must be chosen again.
    SetChosenFile(kFilePrompt);
    if (controlsBuilt_) {
      fileButton_.EnableWindow(false);
      updateButton_.EnableWindow(false);
    }
  }
}

void CNuvexDlg::FinishDeviceCheck(bool dongle, bool headset) {
  if (page_ == PGUPDATE) {
    platform_.window.Invalidate(kConnectionArea);
    PageContentChanged();
  }
  AnnounceDeviceChange(dongle, headset);
  if (!dongle && !headset) {
    if (controlsBuilt_) nextButton_.EnableWindow(false);
    if (page_ == PGMAIN) {
      values_.currentUpdateType = NODEVICE;
    } else if (page_ == PGUPDATE) {
      SetChosenFile(kFilePrompt);
      if (controlsBuilt_) {
        fileButton_.EnableWindow(false);
        updateButton_.EnableWindow(false);
      }
    }
    return;
  }
  if (page_ == PGSUCCESS || page_ == PGUPDATING) return;
  StartDevicePoll();
}
