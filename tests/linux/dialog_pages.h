// Renders the pages of the real main dialog with the default skin through a
// platform's real files, text and pictures; window, devices and burner are the
// fakes. The dialog is walked page by page as an owner walks it. Shared by the
// render tests of both platforms.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "base/diagnostic_log.h"
#include "device/device_watch.h"
#include "mainwnd/nuvex_dlg.h"
#include "platform/fake/firmware_always_there.h"
#include "platform/fake/platform.h"

namespace dialog_pages {

// Every section and key the program reads from skin.ini.
inline std::vector<std::pair<WString, WString>> AllKeys() {
  std::vector<std::pair<WString, WString>> keys = {
      {u"GLOBAL", u"FONTTTF"}, {u"MAINSCREENNEW", u"Main"}, {u"PNG", u"LOGO"},   {u"PNG", u"DONGLE"},
      {u"PNG", u"HEADSET"},    {u"TEXT", u"TITILE"},        {u"TEXT", u"BOTTOM"}};
  for (const char16_t* key : {u"1", u"2", u"3", u"4", u"5", u"6", u"7", u"8"}) keys.push_back({u"MAIN", key});
  for (const char16_t* key :
       {u"PGMAIN_TEXT1",        u"PGMAIN_TEXT2",          u"PGMAIN_TEXT3",     u"PGMAIN_TEXT4",
        u"PGMAIN_TEXT5",        u"PGMAIN_TEXT6",          u"PGUPDATE_DONGLE",  u"PGUPDATE_HEADSET",
        u"PGUPDATE_CONNECTED",  u"PGUPDATE_DISCONNECTED", u"PGUPDATE_TEXT",    u"PGUPDATE_VER",
        u"PGUPDATING_UPDATING", u"PGUPDATING_TEXT1",      u"PGUPDATING_TEXT2", u"PGUPDATING_SCHEDILE",
        u"PGSUCCESS_SUCCESS",   u"PGSUCCESS_TEXT1",       u"PGSUCCESS_TEXT2",  u"PGSUCCESS_TEXT3",
        u"PGSUCCESS_TEXT4",     u"PGSUCCESS_VER"})
    keys.push_back({u"TEXT", key});
  return keys;
}

struct RenderedPage {
  std::string name;
  Picture picture;
};

// The main page, the update page for the dongle, the updating page at 57 % and
// the success page, each painted whole by the dialog.
inline std::vector<RenderedPage> RenderPages(Files& files, Codepage& codepage, TextRenderer& text, ImageDecoder& images,
                                             const WString& moduleDirectory) {
  FakePlatform fake;
  // No firmware file is chosen on the way through the pages.
  FirmwareAlwaysThere pageFiles(files);
  Platform platform{fake.window,    fake.clock, pageFiles, codepage,   fake.instanceLock,  fake.libraries,  fake.hid,
                    fake.processes, text,       images,    fake.shell, fake.deviceNotices, fake.machineHold};
  ProcessValues values;
  values.moduleDirectory = moduleDirectory;
  DiagnosticLog log(fake.clock, fake.files, fake.codepage);
  std::vector<RenderedPage> pages;
  const WString workingDirectory = files.CurrentDirectory();
  {
    DeviceWatch devices(platform, values.moduleDirectory, log);
    CNuvexDlg dialog(platform, values, log, devices, [] {});
    dialog.OnCreate();  // the button captions find the skin font through the current directory
    dialog.LoadSkin();
    const auto paint = [&](const std::string& name) {
      Picture frame(dialog.Background().Width() - 1, dialog.Background().Height() - 1);
      dialog.OnPaint(frame, Rect{0, 0, frame.Width(), frame.Height()}, DeviceScale{});
      pages.push_back({name, std::move(frame)});
    };
    const auto tick = [&] {
      fake.clock.Advance(50);
      dialog.OnTimer(TIMER_TYPE_DONGLE);
      dialog.OnTimer(UiWaits::kTimerId);
    };
    paint("main");
    values.currentUpdateType = DevDongle;
    values.deviceVersion = u"v1.0.2";
    // What Next does: no poll runs here to enable it.
    dialog.EnterUpdatePage();
    dialog.ShowPageControls();
    paint("update");
    // Ten simulated minutes at most: an update that never gets there fails instead of hanging.
    const auto tickUntil = [&](const char* what, const auto& done) {
      for (int i = 0; i < 12000 && !done(); ++i) tick();
      if (!done()) ADD_FAILURE() << "the update never reached " << what;
    };
    dialog.BeginUpdate();
    // The stand-in burner ends at once; its worker publishes before the next steps count.
    tickUntil("3 %", [&] { return dialog.UpdateProgress() >= 3; });
    for (int i = 0; i < 10000 && values.burnerRunning.load() != 0; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (values.burnerRunning.load() != 0) ADD_FAILURE() << "the burner's worker never published";
    tickUntil("57 %", [&] { return dialog.UpdateProgress() >= 57; });
    paint("updating");
    values.fileVersion = u"V1.0.5";
    tickUntil("the success page", [&] { return dialog.Page() != PGUPDATING; });
    paint("success");
  }
  files.ChangeCurrentDirectory(workingDirectory);
  return pages;
}

}  // namespace dialog_pages
