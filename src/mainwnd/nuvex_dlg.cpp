#include "mainwnd/nuvex_dlg.h"

#include <utility>

#include "base/fixed_names.h"

namespace {

// The dialog template's client size (322 x 202 dialog units in an 8-point
// face); the skin load gives the window the background's size.
constexpr int kTemplateWidth = 483;
constexpr int kTemplateHeight = 328;

}  // namespace

CNuvexDlg::CNuvexDlg(Platform& platform, ProcessValues& values, DiagnosticLog& log, DeviceWatch& devices,
                     std::function<void()> onHelp)
    : platform_(platform),
      values_(values),
      log_(log),
      devices_(devices),
      onHelp_(std::move(onHelp)),
      waits_(platform.window),
      skinFile_(platform.files, platform.codepage),
      skinPainter_(platform.text, platform.images, skinFile_, values.moduleDirectory, platform.files.Separator(),
                   values.skinFontName, [&files = platform.files] { return files.CurrentDirectory(); }),
      pictures_(skinPainter_, platform.files),
      announcer_(platform.window, platform.clock, skinFile_, skinPainter_),
      controls_(platform.window, *this),
      supervision_(platform, values, log, devices.Presence(), *this) {
  for (const ControlSpec& spec : kDialogControls) controls_.Add(controlSet_.Of(spec.control));
  devices_.Follow(this);
}

CNuvexDlg::~CNuvexDlg() {
  // Polls still running and posted work apply nothing to a dialog that has gone.
  devices_.Follow(nullptr);
  shared_->dialog = nullptr;
}

int CNuvexDlg::DoModal() { return platform_.window.RunModal(*this, kTemplateWidth, kTemplateHeight); }

void CNuvexDlg::ShowPageControls() {
  if (page_ != PGMAIN) pictures_.LoadOtherPages();
  Control* mainButton = page_ == PGMAIN      ? &nextButton_
                        : page_ == PGUPDATE  ? &updateButton_
                        : page_ == PGSUCCESS ? &doneButton_
                                             : nullptr;
  focus_.ShowPage(mainButton, [this] {
    nextButton_.ShowWindow(page_ == PGMAIN);
    updateButton_.ShowWindow(page_ == PGUPDATE);
    backButton_.ShowWindow(page_ == PGUPDATE);
    fileButton_.ShowWindow(page_ == PGUPDATE);
    doneButton_.ShowWindow(page_ == PGSUCCESS);
    progressBar_.ShowWindow(page_ == PGUPDATING);
    pictures_.LoadShown();
    platform_.window.InvalidateAll();
  });
  PageContentChanged();
  announcer_.SayPage(CurrentPage());
}

void CNuvexDlg::EnterUpdatePage() {
  if (values_.currentUpdateType == DevDongle || values_.currentUpdateType == DevHeadset) page_ = PGUPDATE;
  SetChosenFile(kFilePrompt);
  SetUpdateButtonFromChoice();
}

bool CNuvexDlg::HasChosenFile() const {
  return !chosenFile_.empty() && chosenFile_ != kFileRefused && chosenFile_ != kFilePrompt;
}

int CNuvexDlg::OnSliderPositionMessage(int proposed, int senderId) {
  if (senderId == kSliderControlId && proposed != progressBar_.Pos()) SetProgressPos(proposed);
  return 1;
}

void CNuvexDlg::SetChosenFile(const WString& text) {
  chosenFile_ = text;
  if (fileButton_.SetText(text, 0, -1)) platform_.window.Invalidate(fileButton_.WindowRect());
}

void CNuvexDlg::SetUpdateButtonFromChoice() {
  updateButton_.EnableWindow(values_.currentUpdateType != NODEVICE && HasChosenFile());
}

void CNuvexDlg::OnCreate() { platform_.files.ChangeCurrentDirectory(values_.moduleDirectory); }

void CNuvexDlg::OnInitDialog() {
  platform_.window.SetCaption(kFixedName);
  // Before the first frame, though no part of it: decoded later, the icon's
  // large picture would raise the peak of memory rather than share it.
  platform_.window.ApplyProgramIcon();
  platform_.deviceNotices.Register();
  LoadSkin();
  platform_.window.SetAccessibleName(skinPainter_.PlaceSkinText(u"TEXT", u"TITILE", WString()).text);
  page_ = PGMAIN;
  ShowPageControls();
  devices_.StartPoll();
  platform_.window.EnableTaskbarControls();
  platform_.window.CenterOnScreen();
}

void CNuvexDlg::OnTimer(unsigned id) {
  if (waits_.OnTimer(id)) return;
  if (waits_.Active()) {
    // A wait drops the progress ticks, as a blocking wait on this thread would.
    // The time limit's check is held back instead, once: waits can follow each
    // other for as long as a device keeps sending notices, and a dropped check
    // would come back only a whole period after them.
    if (id == TIMER_UPDATE && !timeLimitCheckHeldBack_) {
      timeLimitCheckHeldBack_ = true;
      waits_.RunOrHoldBack([this] {
        timeLimitCheckHeldBack_ = false;
        supervision_.OnTimer(TIMER_UPDATE);
      });
    }
    return;
  }
  supervision_.OnTimer(id);
}

void CNuvexDlg::OnDeviceChange() {
  waits_.RunOrHoldBack([this] { OnCheckPVID(); });
}

void CNuvexDlg::EndDialog() {
  // Nothing held back runs once the dialog is ending.
  waits_.DropQueued();
  platform_.window.EndModal(kModalCancel);
}

void CNuvexDlg::OnCaptureLost() { controls_.OnCaptureLost(); }

void CNuvexDlg::OnRestoreRequest() { platform_.window.Restore(); }
