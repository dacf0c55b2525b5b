// The Windows drawing path under Wine, run by hand (build/windows/win32_drawing_benchmarks.exe):
// GDI+ text from a fresh renderer and from a warm one, the picture decoders, and
// start-up's share of the dialog (skin load and first paint of the main page).
// Google Benchmark is not built for mingw-w64, so each case is timed here: the
// median and the fastest of its runs are printed.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

#include "base/diagnostic_log.h"
#include "device/device_watch.h"
#include "mainwnd/nuvex_dlg.h"
#include "platform/fake/platform.h"
#include "platform/win32/codepage.h"
#include "platform/win32/files.h"
#include "platform/win32/images.h"
#include "platform/win32/text.h"

namespace {

WString SourcePath(const char* relative) {
  WString path = u"Z:" + Utf8ToUtf16(UPDATER_SOURCE_DIR "/") + Utf8ToUtf16(relative);
  std::replace(path.begin(), path.end(), u'/', u'\\');
  return path;
}

void Measure(const char* name, int runs, const std::function<void()>& run) {
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    const auto start = std::chrono::steady_clock::now();
    run();
    times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(times.begin(), times.end());
  std::printf("%-34s median %8.2f ms  fastest %8.2f ms  (%d runs)\n", name, times[times.size() / 2], times.front(),
              runs);
}

TextStyle PageStyle() {
  TextStyle style;
  style.fontFile = SourcePath("skins/Fonts/DejaVuSans.ttf");
  style.emSizePixels = 25;
  return style;
}

}  // namespace

int main() {
  Picture frame(599, 399);
  const TextStyle style = PageStyle();

  Measure("first text, fresh renderer", 10, [&] {
    Win32TextRenderer text;
    text.Startup();
    text.RenderText(frame, style, Rect{32, 66, 572, 102}, u"Welcome!");
    text.Shutdown();
  });

  Win32TextRenderer text;
  text.Startup();
  Measure("eleven texts, warm renderer", 20, [&] {
    for (int line = 0; line < 11; ++line)
      text.RenderText(frame, style, Rect{32, 20 + line * 34, 572, 52 + line * 34}, u"2. Switch the headset on.");
  });

  Win32ImageDecoder images;
  const WString button = SourcePath("skins/button_normal.png");
  const WString background = SourcePath("skins/background.png");
  Measure("DecodePicture, a button", 20, [&] { images.DecodePicture(button); });
  Measure("DecodePicture, the background", 20, [&] { images.DecodePicture(background); });
  Measure("DecodeBackground, the background", 20, [&] { images.DecodeBackground(background); });

  Measure("skin load and first main page", 5, [&] {
    FakePlatform fake;
    Win32Files files;
    Win32Codepage codepage;
    Win32TextRenderer pageText;
    pageText.Startup();
    Platform platform{fake.window,    fake.clock, files,  codepage,   fake.instanceLock,  fake.libraries,  fake.hid,
                      fake.processes, pageText,   images, fake.shell, fake.deviceNotices, fake.machineHold};
    ProcessValues values;
    values.moduleDirectory = SourcePath("");
    DiagnosticLog log(fake.clock, fake.files, fake.codepage);
    {
      DeviceWatch devices(platform, values.moduleDirectory, log);
      CNuvexDlg dialog(platform, values, log, devices, [] {});
      dialog.OnCreate();  // the button captions find the skin font through the current directory
      dialog.LoadSkin();
      Picture page(599, 399);
      dialog.OnPaint(page, Rect{0, 0, 599, 399}, DeviceScale{});
    }
    pageText.Shutdown();
  });
  text.Shutdown();
  return 0;
}
