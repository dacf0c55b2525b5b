// What the owner's presses and keys do on the main dialog.
#include "mainwnd/nuvex_dlg.h"

namespace {

// Presses in the top strip, across the whole window, move it like a caption would.
constexpr int kDragStripHeight = 48;

}  // namespace

void CNuvexDlg::OnCommand(uint32_t command, const Control* sender) {
  if (sender == nullptr) {
    // Commands from no control go on to the application, which knows only help.
    if (command == kHelpCommand) onHelp_();
    return;
  }
  if (sender == &closeButton_) {
    // No confirmation, also not during an update; a running burner keeps running.
    EndDialog();
  } else if (sender == &minimizeButton_) {
    platform_.window.Minimize();
  } else if (sender == &nextButton_) {
    EnterUpdatePage();
    ShowPageControls();
  } else if (sender == &updateButton_) {
    BeginUpdate();
  } else if (sender == &backButton_ || sender == &doneButton_) {
    ReturnToMainPage();
  } else if (sender == &fileButton_) {
    const UpdateType kind = values_.currentUpdateType == DevDongle ? DevDongle : DevHeadset;
    AcceptFirmwareFile(SelectFirmwareFile(kind));
  }
}

void CNuvexDlg::ReturnToMainPage() {
  nextButton_.EnableWindow(false);
  values_.currentUpdateType = NODEVICE;
  page_ = PGMAIN;
  devices_.StartPoll();
  ShowPageControls();
}

void CNuvexDlg::OnMouseDown(Point client, MouseButton button, bool doubleClick) {
  if (waits_.HoldsBack()) {
    // A press that comes late reaches only the skin's buttons: the window no longer moves from it.
    waits_.RunOrHoldBack([this, client, button, doubleClick] { controls_.OnMouseDown(client, button, doubleClick); });
    return;
  }
  if (controls_.OnMouseDown(client, button, doubleClick)) return;
  // Only presses on the dialog's own surface move the window.
  const Rect dragStrip{0, 0, platform_.window.ClientRect().Width(), kDragStripHeight};
  if (button == MouseButton::kLeft && dragStrip.Contains(client)) platform_.window.BeginSystemMove();
}

void CNuvexDlg::OnMouseUp(Point client, MouseButton button) {
  waits_.RunOrHoldBack([this, client, button] { controls_.OnMouseUp(client, button); });
}

void CNuvexDlg::OnMouseMove(Point client, bool leftDown) { controls_.OnMouseMove(client, leftDown); }
void CNuvexDlg::OnMouseLeave() { controls_.OnMouseLeave(); }

void CNuvexDlg::OnMouseWheel(Point client, int delta) {
  waits_.RunOrHoldBack([this, client, delta] { controls_.OnMouseWheel(client, delta); });
}

void CNuvexDlg::OnKey(const KeyEvent& key) {
  // Escape reaches its window without the dialog's keyboard handling, so it closes nothing.
  if (key.key == Key::kEscape && key.action == KeyAction::kDown) return;
  // Return never presses a button and never ends the dialog.
  if (key.key == Key::kReturn) return;
  waits_.RunOrHoldBack([this, key] { HandleKey(key); });
}

void CNuvexDlg::HandleKey(const KeyEvent& key) {
  if (controls_.OnKey(key)) return;
  if (key.key == Key::kF1 && key.action == KeyAction::kDown && !key.modifiers.Any()) OnCommand(kHelpCommand, nullptr);
}

void CNuvexDlg::OnClose() { EndDialog(); }
