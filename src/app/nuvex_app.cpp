#include "app/nuvex_app.h"

#include "app/module_directory.h"
#include "base/fixed_names.h"
#include "device/device_watch.h"
#include "mainwnd/nuvex_dlg.h"

CNuvexApp::CNuvexApp(Platform& platform)
    : platform_(platform), log_(platform.clock, platform.files, platform.codepage) {}

bool CNuvexApp::InitInstance() {
  const InstanceLock::Result lock = platform_.instanceLock.Acquire(kFixedName);
  if (lock == InstanceLock::Result::kAlreadyExists) {
    if (platform_.processes.AnyBurnerRunning())
      platform_.window.ShowMessage(kStillWritingText, kMessageCaption, MessageIcon::kInformation);
    return true;
  }
  lockHeld_ = lock == InstanceLock::Result::kAcquired;
  // The owner still gets the program; only the guard against a second copy is missing.
  if (lock == InstanceLock::Result::kFailed) log_.Write(kLockFailedLine);

  values_.moduleDirectory = MakeModuleDirectory(platform_.files.ModulePath(), platform_.files.Separator(),
                                                platform_.files.ModulePathCapacity());

  platform_.text.Startup();
  textEngineStarted_ = true;

  log_.Write(u"STEP CreateDlg");
  {
    DeviceWatch devices(platform_, values_.moduleDirectory, log_);
    CNuvexDlg dialog(platform_, values_, log_, devices, [this] { OnHelp(); });
    dialog.DoModal();
    // Closing the window never stops a flash: the program stays, without a
    // window and holding the single-copy lock, until the burner has ended and its
    // result is logged, so no copy started meanwhile can put a second burner on
    // the device.
    dialog.FollowBurnersAfterClose();
    log_.Write(u"STEP CreateDlg -End");
  }
  log_.Write(u"Instance End");
  return true;
}

int CNuvexApp::ExitInstance() {
  log_.Write(u"STEP-ExitInstance()-End");
  if (textEngineStarted_) {
    platform_.text.Shutdown();
    textEngineStarted_ = false;
  }
  if (lockHeld_) {
    platform_.instanceLock.Release();
    lockHeld_ = false;
  }
  return 0;
}

void CNuvexApp::OnHelp() {
  const char16_t separator = platform_.files.Separator();
  platform_.shell.OpenDocument(values_.moduleDirectory + separator + u"Help" + separator + u"Help.pdf");
}

int RunUpdater(Platform& platform) {
  CNuvexApp app(platform);
  app.InitInstance();
  return app.ExitInstance();
}
