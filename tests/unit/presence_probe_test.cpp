/*
 * Checks the probe that loads a library and asks its export whether a USB device is attached. A
 * fake loader hands out FakeCheckUsbPidVid, which answers from one shared bus and records what it
 * was asked, so the tests can compare the answers as well as the order of the questions. Attach
 * sets the devices and clears the record, so it comes before the probe whose calls are to be read.
 * StillLoaded shows whether a probe has released the library again.
 */
#include "device/presence_probe.h"

#include <gtest/gtest.h>

#include <mutex>
#include <set>
#include <thread>
#include <utility>
#include <vector>

#include "platform/fake/libraries.h"

namespace {

using Pair = std::pair<int32_t, int32_t>;  // (pid, vid), the export's order

// What the fake presence library sees: the devices it reports and every call.
struct FakeBus {
  // Guards both members below, since the export is called from four threads at once in the last
  // test.
  std::mutex mutex;
  std::set<Pair> attached;
  std::vector<Pair> calls;
};
// The export is a plain function without a context argument, so it can reach its state only
// through something global. That state outlives a test, which is why SetUp resets it.
FakeBus& Bus() {
  static FakeBus bus;
  return bus;
}

int32_t FakeCheckUsbPidVid(int32_t pid, int32_t vid) {
  FakeBus& bus = Bus();
  std::lock_guard<std::mutex> lock(bus.mutex);
  bus.calls.emplace_back(pid, vid);
  // Any nonzero value means attached, not only 1.
  return bus.attached.count({pid, vid}) != 0 ? 7 : 0;
}

int32_t UnrelatedExport(int32_t, int32_t) { return 1; }

// The typed parameter lets the compiler check the signature before the type is lost in the cast.
void* AsExport(CheckUsbPidVidFunction function) { return reinterpret_cast<void*>(function); }

const WString kPath = u"/opt/updater/libCheckPidVid.so";

class PresenceProbeTest : public ::testing::Test {
 protected:
  void SetUp() override { Attach({}); }
  void Attach(std::set<Pair> pairs) {
    std::lock_guard<std::mutex> lock(Bus().mutex);
    Bus().attached = std::move(pairs);
    Bus().calls.clear();
  }
  // Returns a copy made under the lock, so the caller can compare it without holding the mutex.
  std::vector<Pair> Calls() {
    std::lock_guard<std::mutex> lock(Bus().mutex);
    return Bus().calls;
  }
  void InstallLibrary() { loader_.AddLibrary(kPath, {{"CheckUsbPidVid", AsExport(&FakeCheckUsbPidVid)}}); }

  FakeLibraryLoader loader_;
  // Built from loader_, so it must stay declared after it.
  PresenceProbe probe_{loader_, kPath};
};

TEST_F(PresenceProbeTest, NoLibraryMeansNothingAttached) {
  // Both devices are on the bus, so the answers below can be false only because there is no
  // library to ask.
  Attach({{0x000E, 0x3A61}, {0x000D, 0x3A61}});
  EXPECT_FALSE(probe_.ProbeUsbId(0x000E, 0x3A61));
  EXPECT_FALSE(probe_.IsDongleAttached());
  EXPECT_FALSE(probe_.IsHeadsetAttached());
  EXPECT_TRUE(Calls().empty());
  EXPECT_EQ(loader_.StillLoaded(), 0);
}

TEST_F(PresenceProbeTest, LibraryWithoutTheExportMeansNothingAttachedAndIsFreed) {
  // The export has a similar name and answers 1, so a probe that accepted it would report a
  // device.
  loader_.AddLibrary(kPath, {{"CheckUsbVidPid", AsExport(&UnrelatedExport)}});
  EXPECT_FALSE(probe_.ProbeUsbId(0x000E, 0x3A61));
  EXPECT_FALSE(probe_.IsDongleAttached());
  EXPECT_FALSE(probe_.IsHeadsetAttached());
  EXPECT_EQ(loader_.StillLoaded(), 0);
}

TEST_F(PresenceProbeTest, OnlyTheGivenPathIsLoaded) {
  // The right export under another file name in the same folder: a probe that searched for the
  // library would find it.
  loader_.AddLibrary(u"/opt/updater/CheckPidVid.DLL", {{"CheckUsbPidVid", AsExport(&FakeCheckUsbPidVid)}});
  Attach({{0x000E, 0x3A61}});
  EXPECT_FALSE(probe_.IsDongleAttached());
  EXPECT_TRUE(Calls().empty());
}

TEST_F(PresenceProbeTest, PassesProductFirstAndKeepsAnyNonzeroAnswer) {
  InstallLibrary();
  Attach({{0x1234, 0xABCD}});
  EXPECT_TRUE(probe_.ProbeUsbId(0x1234, 0xABCD));
  // The same two numbers swapped are another device. The recorded calls show that the product
  // identifier is passed first.
  EXPECT_FALSE(probe_.ProbeUsbId(0xABCD, 0x1234));
  EXPECT_EQ(Calls(), (std::vector<Pair>{{0x1234, 0xABCD}, {0xABCD, 0x1234}}));
  EXPECT_EQ(loader_.StillLoaded(), 0);
}

// With only the second pairs attached, the dongle check asks for 0x000E and then 0x0100 and says
// yes; with the first pair attached it stops after one call.
TEST_F(PresenceProbeTest, EachKindAsksItsPairsInOrderAndStopsAtTheFirstYes) {
  const Pair dongle{0x000E, 0x3A61}, dongle2{0x0100, 0x2B94};
  const Pair headset{0x000D, 0x3A61}, headset2{0x0101, 0x2B94};
  const struct {
    const char* name;
    std::set<Pair> attached;
    bool dongleExpected;
    std::vector<Pair> dongleCalls;
    bool headsetExpected;
    std::vector<Pair> headsetCalls;
  } cases[] = {
      {"nothing", {}, false, {dongle, dongle2}, false, {headset, headset2}},
      {"first pairs", {dongle, headset}, true, {dongle}, true, {headset}},
      {"second pairs only", {dongle2, headset2}, true, {dongle, dongle2}, true, {headset, headset2}},
      {"both pairs of both", {dongle, dongle2, headset, headset2}, true, {dongle}, true, {headset}},
      {"headset second pair alone", {headset2}, false, {dongle, dongle2}, true, {headset, headset2}},
      {"dongle first pair alone", {dongle}, true, {dongle}, false, {headset, headset2}},
      // A pair of the other kind, or identifiers swapped, never count.
      {"swapped identifiers",
       {{0x3A61, 0x000E}, {0x2B94, 0x0101}},
       false,
       {dongle, dongle2},
       false,
       {headset, headset2}},
  };
  InstallLibrary();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Attach(c.attached);
    EXPECT_EQ(probe_.IsDongleAttached(), c.dongleExpected);
    EXPECT_EQ(Calls(), c.dongleCalls);
    // Attached again to clear the record, otherwise the dongle's calls would stand before the
    // headset's.
    Attach(c.attached);
    EXPECT_EQ(probe_.IsHeadsetAttached(), c.headsetExpected);
    EXPECT_EQ(Calls(), c.headsetCalls);
    EXPECT_EQ(loader_.StillLoaded(), 0);
  }
}

// Four threads make 200 rounds of two probes each, 1600 probes in all. The library and the device
// are set up before the threads start, and the count is read after they have been joined, when no
// probe can still hold the library.
TEST_F(PresenceProbeTest, ProbesFromSeveralThreadsLeaveNothingLoaded) {
  InstallLibrary();
  Attach({{0x0101, 0x2B94}});
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([this] {
      for (int i = 0; i < 200; ++i) {
        EXPECT_TRUE(probe_.IsHeadsetAttached());
        EXPECT_FALSE(probe_.IsDongleAttached());
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(loader_.StillLoaded(), 0);
}

}  // namespace
