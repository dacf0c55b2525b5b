// What the pages do as devices come and go: a poll's result applied, and the
// check that follows a device notice.
#include "mainwnd/nuvex_dlg.h"

void CNuvexDlg::OnDevicePoll(const DevicePoll& poll) {
  values_.deviceVersion = poll.version;
  if (page_ == PGMAIN) {
    values_.currentUpdateType = poll.kind;
    if (controlsBuilt_) {
      nextButton_.EnableWindow(poll.kind != NODEVICE);
      fileButton_.EnableWindow(true);
      // A device found: Next is the way on.
      if (poll.kind != NODEVICE) focus_.OfferToNext(nextButton_);
    }
  } else if (page_ == PGUPDATE) {
    if (controlsBuilt_)
      updateButton_.EnableWindow(values_.currentUpdateType == poll.kind && poll.kind != NODEVICE && HasChosenFile());
    if (values_.currentUpdateType != NODEVICE && poll.kind != NODEVICE && values_.currentUpdateType != poll.kind) {
      // The owner swapped devices: the page starts over for the other kind.
      values_.currentUpdateType = poll.kind;
      EnterUpdatePage();
      ShowPageControls();
    }
    if (controlsBuilt_) fileButton_.EnableWindow(values_.currentUpdateType != NODEVICE);
    // The page shows the version the poll has just read.
    platform_.window.InvalidateAll();
    PageContentChanged();
  }
  announcer_.SayDeviceChange(page_, values_.currentUpdateType, values_.deviceVersion, poll.dongle, poll.headset);
}

void CNuvexDlg::OnCheckPVID() {
  // Plugging brings several notices at once; the devices settle for a moment first.
  waits_.Begin(20, [this] { CheckDevicesAfterSettling(); });
}

void CNuvexDlg::CheckDevicesAfterSettling() {
  const DeviceCheck check = devices_.Check(values_.currentUpdateType);
  if (check.pageDeviceGone) {
    // A device unplugged during an update ends it by the removal rule first.
    if (page_ == PGUPDATING) {
      if (controlsBuilt_) nextButton_.EnableWindow(false);
      supervision_.RunRemovalRule([this, check] { FinishDeviceCheck(check); });
      return;
    }
    ForgetDevice();
  }
  FinishDeviceCheck(check);
}

void CNuvexDlg::ForgetDevice() {
  if (controlsBuilt_) nextButton_.EnableWindow(false);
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

void CNuvexDlg::FinishDeviceCheck(const DeviceCheck& check) {
  if (page_ == PGUPDATE) {
    platform_.window.Invalidate(kConnectionArea);
    PageContentChanged();
  }
  announcer_.SayDeviceChange(page_, values_.currentUpdateType, values_.deviceVersion, check.dongle, check.headset);
  if (check.NoneLeft()) {
    ForgetDevice();
    return;
  }
  if (page_ == PGSUCCESS || page_ == PGUPDATING) return;
  devices_.StartPoll();
}
