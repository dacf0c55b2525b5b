// The main dialog's costs with the real Linux text and picture backends and the
// default skin: the skin load, a full paint of each page, and the repaint of the
// percentage area that runs twenty times a second during an update.
#include <benchmark/benchmark.h>

#include "app/diagnostic_log.h"
#include "mainwnd/nuvex_dlg.h"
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
  LinuxFiles files;
  LinuxCodepage codepage;
  LinuxTextRenderer text;
  LinuxImageDecoder images;
  Platform platform{fake.window, fake.clock,     files, codepage, fake.instanceLock, fake.libraries,
                    fake.hid,    fake.processes, text,  images,   fake.shell,        fake.deviceNotices};
  ProcessValues values;
  DiagnosticLog log{fake.clock, fake.files, fake.codepage};
};

void SkinLoad(benchmark::State& state) {
  PageBench bench;
  for (auto _ : state) {
    CNuvexDlg dialog(bench.platform, bench.values, bench.log, [] {});
    dialog.LoadSkin();
    benchmark::DoNotOptimize(dialog.Background().Data());
  }
}
BENCHMARK(SkinLoad)->Unit(benchmark::kMillisecond);

void FullPagePaint(benchmark::State& state) {
  PageBench bench;
  bench.values.currentUpdateType = DevDongle;
  CNuvexDlg dialog(bench.platform, bench.values, bench.log, [] {});
  dialog.LoadSkin();
  // The main page, then the update page, then the updating page, reached as an owner does.
  if (state.range(0) >= 1) dialog.OnCommand(0, &dialog.NextButton());
  if (state.range(0) >= 2) dialog.BeginUpdate();
  state.SetLabel(state.range(0) == 0 ? "main" : state.range(0) == 1 ? "update" : "updating");
  Picture frame(599, 399);
  for (auto _ : state) dialog.OnPaint(frame, Rect{0, 0, 599, 399});
  benchmark::DoNotOptimize(frame.Data());
}
BENCHMARK(FullPagePaint)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

void PercentageAreaRepaint(benchmark::State& state) {
  PageBench bench;
  bench.values.currentUpdateType = DevDongle;
  CNuvexDlg dialog(bench.platform, bench.values, bench.log, [] {});
  dialog.LoadSkin();
  dialog.OnCommand(0, &dialog.NextButton());
  dialog.BeginUpdate();
  Picture frame(599, 399);
  for (auto _ : state) dialog.OnPaint(frame, kPercentageArea);
  benchmark::DoNotOptimize(frame.Data());
}
BENCHMARK(PercentageAreaRepaint)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
