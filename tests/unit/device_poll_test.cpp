// The device watch on its own: what a poll finds, which result reaches the
// page, and what a check after a notice says of the page's device.
#include <gtest/gtest.h>

#include <optional>

#include "device/device_watch.h"
#include "dialog_harness.h"
#include "fake_devices.h"

namespace {

// The fixture is itself the listener and collects the results it is handed. The inheritance is
// protected so that the test bodies, which are derived classes, can pass this to Follow.
class DevicePolls : public ::testing::Test, protected DevicePollListener {
 protected:
  static constexpr char16_t kModule[] = u"C:\\Updater\\";

  DevicePolls() : log_(fake_.clock, fake_.files, fake_.codepage) {
    // The fake bus is static and shared between tests, so it is emptied both before and after each
    // one.
    FakeUsbBus::Clear();
    fake_.libraries.AddLibrary(WString(kModule) + u"CheckPidVid.DLL",
                               {{"CheckUsbPidVid", reinterpret_cast<void*>(&FakeUsbBus::CheckUsbPidVid)}});
    // Both collections exist whatever is plugged into the fake bus, so an empty version in a
    // result does not come from a missing collection.
    fake_.hid.AddCollection(VersionCollection(u"/dev/hidraw1", kDongle, "1.0.2"));
    fake_.hid.AddCollection(VersionCollection(u"/dev/hidraw2", kHeadset, "2.0.1"));
  }
  ~DevicePolls() override { FakeUsbBus::Clear(); }

  void OnDevicePoll(const DevicePoll& poll) override { polls_.push_back(poll); }

  // Starts `count` polls and hands over all their results.
  void Poll(DeviceWatch& watch, int count = 1) {
    // Read before the first poll starts, because a worker may post its result while the loop is
    // still running.
    const int before = fake_.window.WorkerPostedTotal();
    for (int i = 0; i < count; ++i) watch.StartPoll();
    ASSERT_TRUE(fake_.window.DrainAfterWorkerPosts(before + count));
  }

  FakePlatform fake_;
  DiagnosticLog log_;
  std::vector<DevicePoll> polls_;
};

TEST_F(DevicePolls, APollFindsTheDevicesAndReadsTheVersionOfTheOneThatCounts) {
  const struct {
    const char* name;
    std::vector<UsbPair> plugged;
    UpdateType kind;
    const char16_t* version;
  } cases[] = {
      {"none", {}, NODEVICE, u""},
      {"dongle", {kDongle}, DevDongle, u"v1.0.2"},
      {"headset", {kHeadset}, DevHeadset, u"v2.0.1"},
      {"both: the headset wins", {kDongle, kHeadset}, DevHeadset, u"v2.0.1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeUsbBus::Clear();
    for (const UsbPair& pair : c.plugged) FakeUsbBus::Attach(pair.vid, pair.pid);
    polls_.clear();
    DeviceWatch watch(fake_.platform, kModule, log_);
    watch.Follow(this);
    Poll(watch);
    ASSERT_EQ(polls_.size(), 1u);
    EXPECT_EQ(polls_[0].kind, c.kind);
    // The flags report what is plugged in, while kind names the one that counts: with both
    // attached, dongle is true although kind is DevHeadset.
    EXPECT_EQ(polls_[0].dongle, c.kind == DevDongle || c.plugged.size() == 2);
    EXPECT_EQ(polls_[0].headset, c.kind == DevHeadset);
    EXPECT_EQ(polls_[0].version, c.version);
  }
}

// All three polls post a result and all three are drained, yet just one is handed over.
TEST_F(DevicePolls, OnlyTheLatestPollsResultReachesAFollower) {
  FakeUsbBus::Attach(kDongle.vid, kDongle.pid);
  DeviceWatch watch(fake_.platform, kModule, log_);
  watch.Follow(this);
  Poll(watch, 3);
  EXPECT_EQ(watch.PollsStarted(), 3u);
  EXPECT_EQ(polls_.size(), 1u);
}

TEST_F(DevicePolls, AResultArrivingWhenNobodyFollowsOrTheWatchHasGoneIsDropped) {
  FakeUsbBus::Attach(kDongle.vid, kDongle.pid);
  {
    DeviceWatch watch(fake_.platform, kModule, log_);
    watch.Follow(this);
    watch.Follow(nullptr);
    Poll(watch);
    EXPECT_TRUE(polls_.empty());
  }
  // Taken before the watch exists. Its poll still posts after the watch is destroyed, so the wait
  // for one more post ends, but the result must not reach the listener.
  const int before = fake_.window.WorkerPostedTotal();
  {
    DeviceWatch watch(fake_.platform, kModule, log_);
    watch.Follow(this);
    watch.StartPoll();
  }
  // The watch is gone before its poll's result is run.
  ASSERT_TRUE(fake_.window.DrainAfterWorkerPosts(before + 1));
  EXPECT_TRUE(polls_.empty());
}

// Check answers directly, with no follower and nothing to drain. A page without a device cannot
// lose one, so gone is false for NODEVICE even with nothing plugged in, and a partner headset is
// enough to make NoneLeft false.
TEST_F(DevicePolls, ACheckSaysWhetherThePagesDeviceHasGoneAndWhetherAnyIsLeft) {
  const struct {
    UpdateType page;
    std::vector<UsbPair> plugged;
    bool gone;
    bool noneLeft;
  } cases[] = {
      {DevDongle, {kDongle}, false, false},
      {DevDongle, {kHeadset}, true, false},
      {DevDongle, {}, true, true},
      {DevHeadset, {kDongle, kHeadset}, false, false},
      {DevHeadset, {kDongle}, true, false},
      {NODEVICE, {}, false, true},
      {NODEVICE, {kPartnerHeadset}, false, false},
  };
  DeviceWatch watch(fake_.platform, kModule, log_);
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.page << " with " << c.plugged.size() << " plugged");
    FakeUsbBus::Clear();
    for (const UsbPair& pair : c.plugged) FakeUsbBus::Attach(pair.vid, pair.pid);
    const DeviceCheck check = watch.Check(c.page);
    EXPECT_EQ(check.pageDeviceGone, c.gone);
    EXPECT_EQ(check.NoneLeft(), c.noneLeft);
    // Not simply the opposite of gone: for NODEVICE both are false.
    EXPECT_EQ(watch.IsAttached(c.page), c.page != NODEVICE && !c.gone);
  }
}

}  // namespace
