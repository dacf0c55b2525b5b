// The main dialog's costs with the real Linux text and picture backends and the
// default skin: the skin load, a full paint of each page, the repaint of the
// percentage area that runs twenty times a second during an update, and start-up's
// share from cold (a fresh text engine and decoder, as a new process has them).
#include <benchmark/benchmark.h>

#include <chrono>
#include <future>
#include <thread>

#include "base/diagnostic_log.h"
#include "device/device_watch.h"
#include "mainwnd/nuvex_dlg.h"
#include "platform/fake/firmware_always_there.h"
#include "platform/fake/platform.h"
#include "platform/linux/codepage.h"
#include "platform/linux/files.h"
#include "platform/linux/images.h"
#include "platform/linux/text.h"

namespace {

// The fake platform with the real skin files, text and pictures of Linux.
struct PageBench {
  PageBench() { values.moduleDirectory = Utf8ToUtf16(UPDATER_SOURCE_DIR "/"); }
  FakePlatform fake;
  LinuxFiles realFiles;
  // The update is started without choosing a file.
  FirmwareAlwaysThere files{realFiles};
  LinuxCodepage codepage;
  LinuxTextRenderer text;
  LinuxImageDecoder images;
  Platform platform{fake.window,    fake.clock, files,  codepage,   fake.instanceLock,  fake.libraries,  fake.hid,
                    fake.processes, text,       images, fake.shell, fake.deviceNotices, fake.machineHold};
  ProcessValues values;
  DiagnosticLog log{fake.clock, fake.files, fake.codepage};
};

void SkinLoad(benchmark::State& state) {
  PageBench bench;
  for (auto _ : state) {
    DeviceWatch devices(bench.platform, bench.values.moduleDirectory, bench.log);
    CNuvexDlg dialog(bench.platform, bench.values, bench.log, devices, [] {});
    dialog.LoadSkin();
    benchmark::DoNotOptimize(dialog.Background().Data());
  }
}
BENCHMARK(SkinLoad)->Unit(benchmark::kMillisecond);

// What start-up pays before the first frame: a fresh text engine opens its fonts for
// the first text and caption, and the skin load decodes the pictures. What is
// process-wide stays warm: the libraries' caches and the fontconfig configuration,
// which Pango loads once a process on a thread of its own, with the skin's font
// file added to it once.
void FirstMainPageFromCold(benchmark::State& state) {
  for (auto _ : state) {
    PageBench bench;
    bench.text.Startup();
    DeviceWatch devices(bench.platform, bench.values.moduleDirectory, bench.log);
    CNuvexDlg dialog(bench.platform, bench.values, bench.log, devices, [] {});
    dialog.LoadSkin();
    Picture frame(599, 399);
    dialog.OnPaint(frame, Rect{0, 0, 599, 399}, DeviceScale{});
    benchmark::DoNotOptimize(frame.Data());
  }
}
BENCHMARK(FirstMainPageFromCold)->Unit(benchmark::kMillisecond);

// The first text of a fresh text engine, and its first caption measure after it.
void FirstTextFromCold(benchmark::State& state) {
  const WString font = Utf8ToUtf16(UPDATER_SOURCE_DIR "/skins/Fonts/DejaVuSans.ttf");
  TextStyle style;
  style.fontFile = font;
  style.emSizePixels = 22;
  Picture frame(599, 399);
  for (auto _ : state) {
    LinuxTextRenderer text;
    text.Startup();
    text.RenderText(frame, style, Rect{16, 100, 580, 140}, u"Please connect the device");
    benchmark::DoNotOptimize(text.MeasureCaptionWidth(u"DejaVuSans.ttf", 20, 700, u"Next"));
  }
  benchmark::DoNotOptimize(frame.Data());
}
BENCHMARK(FirstTextFromCold)->Unit(benchmark::kMillisecond);

// What Next does for the device the benchmark sets. No poll runs here to
// enable Next, so the page is entered as Next enters it.
void EnterUpdatePage(CNuvexDlg& dialog) {
  dialog.EnterUpdatePage();
  dialog.ShowPageControls();
}

// The page of the benchmark's first argument: the main page (0), then the update
// page (1), then the updating page (2), reached as Next and Update reach them.
void ReachPage(CNuvexDlg& dialog, benchmark::State& state) {
  dialog.LoadSkin();
  if (state.range(0) >= 1) EnterUpdatePage(dialog);
  if (state.range(0) >= 2) dialog.BeginUpdate();
  state.SetLabel(state.range(0) == 0 ? "main" : state.range(0) == 1 ? "update" : "updating");
}

void FullPagePaint(benchmark::State& state) {
  PageBench bench;
  bench.values.currentUpdateType = DevDongle;
  DeviceWatch devices(bench.platform, bench.values.moduleDirectory, bench.log);
  CNuvexDlg dialog(bench.platform, bench.values, bench.log, devices, [] {});
  ReachPage(dialog, state);
  Picture frame(599, 399);
  for (auto _ : state) dialog.OnPaint(frame, Rect{0, 0, 599, 399}, DeviceScale{});
  benchmark::DoNotOptimize(frame.Data());
}
BENCHMARK(FullPagePaint)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

// A full paint of a page at a display scale (percent: 150 or 200), with the default
// skin's pictures at twice the density. The counter "vs_unit" is its time over the
// same page's paint at 96 DPI, timed in the same run.
void ScaledFullPagePaint(benchmark::State& state) {
  PageBench bench;
  bench.values.currentUpdateType = DevDongle;
  DeviceWatch devices(bench.platform, bench.values.moduleDirectory, bench.log);
  CNuvexDlg dialog(bench.platform, bench.values, bench.log, devices, [] {});
  ReachPage(dialog, state);
  const DeviceScale scale{state.range(1) / 100.0};
  const auto timePaints = [&dialog](const DeviceScale& at, int count) {
    Picture frame(at.ToDevice(599), at.ToDevice(399));
    dialog.OnPaint(frame, Rect{0, 0, 599, 399}, at);  // the pictures of this density are made once
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < count; ++i) dialog.OnPaint(frame, Rect{0, 0, 599, 399}, at);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / count;
  };
  const double unit = timePaints(DeviceScale{}, 50);
  Picture frame(scale.ToDevice(599), scale.ToDevice(399));
  dialog.OnPaint(frame, Rect{0, 0, 599, 399}, scale);
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) dialog.OnPaint(frame, Rect{0, 0, 599, 399}, scale);
  const double scaled =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / state.iterations();
  benchmark::DoNotOptimize(frame.Data());
  state.counters["vs_unit"] = scaled / unit;
}
BENCHMARK(ScaledFullPagePaint)->ArgsProduct({{0, 1, 2}, {150, 200}})->Unit(benchmark::kMicrosecond);

void PercentageAreaRepaint(benchmark::State& state) {
  PageBench bench;
  bench.values.currentUpdateType = DevDongle;
  DeviceWatch devices(bench.platform, bench.values.moduleDirectory, bench.log);
  CNuvexDlg dialog(bench.platform, bench.values, bench.log, devices, [] {});
  dialog.LoadSkin();
  EnterUpdatePage(dialog);
  dialog.BeginUpdate();
  Picture frame(599, 399);
  for (auto _ : state) dialog.OnPaint(frame, kPercentageArea, DeviceScale{});
  benchmark::DoNotOptimize(frame.Data());
}
BENCHMARK(PercentageAreaRepaint)->Unit(benchmark::kMicrosecond);

// One tick of a dongle update while its burner runs: the progress by time, the
// repaint requests and the bar, without the painting itself.
void UpdateTick(benchmark::State& state) {
  PageBench bench;
  std::promise<void> burnerEnds;
  std::shared_future<void> ends = burnerEnds.get_future().share();
  bench.fake.processes.SetBehaviour([ends](const ProcessLaunch&) {
    ends.wait();
    return std::optional<FakeProcessRun>(FakeProcessRun());
  });
  bench.values.currentUpdateType = DevDongle;
  {
    DeviceWatch devices(bench.platform, bench.values.moduleDirectory, bench.log);
    CNuvexDlg dialog(bench.platform, bench.values, bench.log, devices, [] {});
    dialog.LoadSkin();
    EnterUpdatePage(dialog);
    dialog.BeginUpdate();
    // Ticks 0 to 2 prepare and start the burner; the pause of tick 1 ends on its own timer.
    while (dialog.UpdateProgress() < 3) {
      bench.fake.clock.Advance(50);
      dialog.OnTimer(TIMER_TYPE_DONGLE);
      dialog.OnTimer(UiWaits::kTimerId);
    }
    for (auto _ : state) {
      bench.fake.clock.Advance(50);
      dialog.OnTimer(TIMER_TYPE_DONGLE);
      bench.fake.window.Invalidated().clear();
    }
    state.counters["progress"] = dialog.UpdateProgress();
    // The burner ends while its runner lives, so its worker publishes and is done.
    burnerEnds.set_value();
    while (bench.values.burnerRunning.load() != 0) std::this_thread::yield();
  }
}
BENCHMARK(UpdateTick)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
