// Cost of the device watch's probing: one poll's probing part on the fake
// backend (the 30 ms reply wait runs on the fake clock, so it costs nothing),
// and one presence probe with our real presence library loaded and freed.
// Under the device test bed (UMOCKDEV_DIR set, libumockdev-preload preloaded,
// the dongle attached), the same poll through hidapi on the emulated nodes: what
// the emulation's round trips add to a device notice (tests/e2e/measure.sh).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>

#include "device/hid_com.h"
#include "device/presence_probe.h"
#include "device/usb_ids.h"
#include "platform/fake/clock.h"
#include "platform/fake/hid.h"
#include "platform/fake/libraries.h"
#include "platform/linux/clock.h"
#include "platform/linux/hid.h"
#include "platform/linux/libraries.h"

namespace {

// Only the headset is attached: the dongle's two pairs are asked, then the headset's first.
int32_t HeadsetOnly(int32_t pid, int32_t vid) { return pid == kHeadsetPid && vid == kOwnVendorId ? 1 : 0; }

FakeHid::Collection Collection(int index, uint16_t pid, uint16_t usagePage) {
  FakeHid::Collection collection;
  collection.path = u"/dev/hidraw" + Utf8ToUtf16(std::to_string(index));
  collection.attributes = {kOwnVendorId, pid, usagePage, 0x0001};
  collection.answer = [](const std::vector<uint8_t>&) {
    return std::vector<uint8_t>{0xFF, 0x02, '1', '.', '2', '.', '3', 0x2C};
  };
  return collection;
}

// Presence of both kinds, then the version query of the kind found, as one poll's worker does it.
void BM_DevicePollProbingOnFakes(benchmark::State& state) {
  const WString library = u"/opt/updater/libCheckPidVid.so";
  FakeLibraryLoader loader;
  loader.AddLibrary(library, {{kPresenceExport, reinterpret_cast<void*>(&HeadsetOnly)}});
  const PresenceProbe probe(loader, library);
  FakeHid hid;
  FakeClock clock;
  // A desk's worth of HID collections: keyboard, mouse, the headset's audio controls, its version collection.
  const int collections = static_cast<int>(state.range(0));
  for (int i = 0; i + 1 < collections; ++i) hid.AddCollection(Collection(i, kHeadsetPid, 0x000C));
  hid.AddCollection(Collection(collections - 1, kHeadsetPid, 0xFF00));
  for (auto _ : state) {
    const bool dongle = probe.IsDongleAttached();
    const bool headset = probe.IsHeadsetAttached();
    WString version;
    if (headset) version = CHIDCom(hid, clock).QueryVersion(kHeadsetPid);
    benchmark::DoNotOptimize(dongle);
    benchmark::DoNotOptimize(version);
    if (version != u"v1.2.3") state.SkipWithError("unexpected version");
  }
}
BENCHMARK(BM_DevicePollProbingOnFakes)->Arg(1)->Arg(8);

// One ProbeUsbId: dlopen, dlsym, the library's own look at the USB devices, dlclose.
// PRESENCE_LIBRARY in the environment points at another build of the library.
void BM_PresenceProbeRealLibrary(benchmark::State& state) {
  const char* fromEnvironment = std::getenv("PRESENCE_LIBRARY");
  const std::string path = fromEnvironment != nullptr ? fromEnvironment : PRESENCE_LIBRARY_PATH;
  LinuxLibraryLoader loader;
  LibraryLoader::Handle check = loader.Load(Utf8ToUtf16(path));
  if (check == nullptr) {
    state.SkipWithError("presence library not found");
    return;
  }
  loader.Free(check);
  const PresenceProbe probe(loader, Utf8ToUtf16(path));
  for (auto _ : state) benchmark::DoNotOptimize(probe.ProbeUsbId(kDonglePid, kOwnVendorId));
}
BENCHMARK(BM_PresenceProbeRealLibrary);

// One poll of the attached dongle against the test bed: the presence of both
// kinds with the real library, then the version query through hidapi, less the
// query's fixed 30 ms wait for the reply.
void BM_DonglePollOnTestBed(benchmark::State& state) {
  const char* fromEnvironment = std::getenv("PRESENCE_LIBRARY");
  const std::string path = fromEnvironment != nullptr ? fromEnvironment : PRESENCE_LIBRARY_PATH;
  if (std::getenv("UMOCKDEV_DIR") == nullptr) {
    state.SkipWithError("not under the device test bed");
    return;
  }
  LinuxLibraryLoader loader;
  const PresenceProbe probe(loader, Utf8ToUtf16(path));
  LinuxHid hid;
  LinuxClock clock;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const bool dongle = probe.IsDongleAttached();
    const bool headset = probe.IsHeadsetAttached();
    const WString version = CHIDCom(hid, clock).QueryVersion(kDonglePid);
    const std::chrono::duration<double> taken = std::chrono::steady_clock::now() - start;
    state.SetIterationTime(taken.count() - 0.030);
    if (!dongle || headset || version == kNoVersion) state.SkipWithError("the test bed's dongle was not found");
  }
}
BENCHMARK(BM_DonglePollOnTestBed)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
