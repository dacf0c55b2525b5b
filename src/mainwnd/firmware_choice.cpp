// The firmware file the owner chooses on the update page.
#include "mainwnd/nuvex_dlg.h"
#include "update/firmware_name.h"

WString CNuvexDlg::SelectFirmwareFile(UpdateType kind) {
  WString chosen;
  focus_.WithSystemDialog(
      [&] { chosen = platform_.window.OpenFileDialog(FirmwareDialogOptions(kind, platform_.files.DesktopFolder())); });
  return chosen;
}

void CNuvexDlg::AcceptFirmwareFile(const WString& path) {
  // The update type is read now: a device change while the dialog was open can have changed it.
  const FirmwareChoice choice = DecideFirmwareFile(path, values_.currentUpdateType, platform_.files.Separator(),
                                                   [this](UpdateType kind) { return devices_.IsAttached(kind); });
  chosenFile_ = choice.chosenFile;
  if (fileButton_.SetText(choice.caption, 0, -1)) platform_.window.Invalidate(fileButton_.WindowRect());
  if (choice.fileVersion) values_.fileVersion = *choice.fileVersion;
  SetUpdateButtonFromChoice();
  // The file button's caption is what readers hear as the file's state.
  PageContentChanged();
}
