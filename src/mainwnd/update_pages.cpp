// The dialog's side of an update: the pages and the message the update
// supervision shows through it.
#include "base/fixed_names.h"
#include "mainwnd/nuvex_dlg.h"

void CNuvexDlg::ShowUpdatingPage() {
  page_ = PGUPDATING;
  if (progressBar_.Pos() != 0) SetProgressPos(0);
  ShowPageControls();
}

void CNuvexDlg::ShowProgress(int progress) {
  platform_.window.Invalidate(kPercentageArea);
  if (progress != progressBar_.Pos()) SetProgressPos(progress);
  announcer_.SayProgress(progress);
}

void CNuvexDlg::ShowSuccessPage() {
  page_ = PGSUCCESS;
  ShowPageControls();
}

// What the owner meets after a failure: the update's device and file forgotten
// at once (the page behind the box no longer shows them), the message told and
// shown, then the main page, looking for a device anew.
void CNuvexDlg::ShowFailure(const WString& message) {
  values_.currentUpdateType = NODEVICE;
  chosenFile_.clear();
  nextButton_.EnableWindow(false);
  // Told as the success is: a box opened while the owner works in another
  // window may never get the focus, and with it nothing would be heard.
  announcer_.SayMessage(message);
  focus_.WithSystemDialog([&] { platform_.window.ShowMessage(message, kMessageCaption, MessageIcon::kError); });
  ReturnToMainPage();
}

void CNuvexDlg::Pause(unsigned milliseconds, std::function<void()> then) {
  waits_.Begin(milliseconds, std::move(then));
}
