#include "mainwnd/nuvex_dlg.h"

#include <utility>

#include "app/fixed_names.h"

namespace {

// The dialog template's client size (322 x 202 dialog units in an 8-point
// face); the skin load replaces it with the background's size.
constexpr int kTemplateWidth = 483;
constexpr int kTemplateHeight = 328;

// Presses in the top strip move the window like a caption would.
constexpr Rect kDragStrip{0, 0, 1200, 48};

}  // namespace

CNuvexDlg::CNuvexDlg(Platform& platform, ProcessValues& values, std::function<void()> onHelp)
    : platform_(platform), values_(values), onHelp_(std::move(onHelp)) {}

int CNuvexDlg::DoModal() { return platform_.window.RunModal(*this, kTemplateWidth, kTemplateHeight); }

void CNuvexDlg::ShowPageControls() {
  nextButton_.ShowWindow(page_ == PGMAIN);
  updateButton_.ShowWindow(page_ == PGUPDATE);
  backButton_.ShowWindow(page_ == PGUPDATE);
  fileButton_.ShowWindow(page_ == PGUPDATE);
  doneButton_.ShowWindow(page_ == PGSUCCESS);
  progressBar_.ShowWindow(page_ == PGUPDATING);
  platform_.window.InvalidateAll();
}

void CNuvexDlg::EnterUpdatePage() {
  if (values_.currentUpdateType == DevDongle || values_.currentUpdateType == DevHeadset) page_ = PGUPDATE;
  SetChosenFile(kFilePrompt);
  UpdateUpdateButtonEnabled();
}

bool CNuvexDlg::HasChosenFile() const {
  return !chosenFile_.empty() && chosenFile_ != kFileRefused && chosenFile_ != kFilePrompt;
}

int CNuvexDlg::OnSliderPositionMessage(int proposed, int senderId) {
  if (senderId == kProgressBarId && proposed != progressBar_.Pos()) {
    progressBar_.SetPos(proposed);
    platform_.window.Invalidate(progressBar_.WindowRect());
  }
  return 1;
}

void CNuvexDlg::OnCommand(uint32_t command, const Control* sender) {
  if (sender != nullptr) {
    if (sender == &closeButton_) {
      platform_.window.EndModal(kModalCancel);
    } else if (sender == &minimizeButton_) {
      platform_.window.Minimize();
    } else if (sender == &nextButton_) {
      EnterUpdatePage();
      ShowPageControls();
    }
    return;
  }
  // Commands from no control go on to the application, which knows only help.
  if (command == kHelpCommand) onHelp_();
}

void CNuvexDlg::SetChosenFile(const WString& text) {
  chosenFile_ = text;
  if (fileButton_.SetText(text, 0, -1)) platform_.window.Invalidate(fileButton_.WindowRect());
}

void CNuvexDlg::UpdateUpdateButtonEnabled() {
  updateButton_.EnableWindow(values_.currentUpdateType != NODEVICE && HasChosenFile());
}

void CNuvexDlg::OnCreate() { platform_.files.ChangeCurrentDirectory(values_.moduleDirectory); }

void CNuvexDlg::OnInitDialog() {
  platform_.window.SetCaption(kFixedName);
  platform_.window.ApplyProgramIcon();
  page_ = PGMAIN;
  ShowPageControls();
  platform_.window.EnableTaskbarControls();
  platform_.window.CenterOnScreen();
}

void CNuvexDlg::OnPaint(Picture& frame, const Rect& /*dirty*/) {
  // Until a skin gives the page a background, the client area is plain black.
  for (int y = 0; y < frame.Height(); ++y) {
    uint8_t* row = frame.Row(y);
    for (int x = 0; x < frame.Width(); ++x) {
      row[x * 4 + 0] = row[x * 4 + 1] = row[x * 4 + 2] = 0;
      row[x * 4 + 3] = 255;
    }
  }
}

void CNuvexDlg::OnMouseDown(Point client, MouseButton button, bool /*doubleClick*/) {
  if (button == MouseButton::kLeft && kDragStrip.Contains(client)) platform_.window.BeginSystemMove();
}

void CNuvexDlg::OnMouseUp(Point, MouseButton) {}
void CNuvexDlg::OnMouseMove(Point, bool) {}
void CNuvexDlg::OnMouseLeave() {}
void CNuvexDlg::OnMouseWheel(Point, int) {}

void CNuvexDlg::OnKey(const KeyEvent& key) {
  // Escape reaches its window without the dialog's keyboard handling, so it closes nothing.
  if (key.key == Key::kEscape && key.action == KeyAction::kDown) return;
  // Return never presses a button and never ends the dialog.
  if (key.key == Key::kReturn) return;
  if (key.key == Key::kF1 && key.action == KeyAction::kDown && !key.modifiers.Any()) OnCommand(kHelpCommand, nullptr);
}

void CNuvexDlg::OnTimer(unsigned) {}
void CNuvexDlg::OnDeviceChange() {}

void CNuvexDlg::OnClose() { platform_.window.EndModal(kModalCancel); }

void CNuvexDlg::OnActivate(bool) {}
void CNuvexDlg::OnCaptureLost() {}

void CNuvexDlg::OnRestoreRequest() { platform_.window.Restore(); }
