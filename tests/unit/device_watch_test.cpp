// The device watch on the fake backend: what a poll finds and applies on each
// page, what a device-change notice resets, which poll result counts, and the
// order in which notices that come during a wait are taken.
#include <condition_variable>
#include <mutex>

#include "dialog_harness.h"
#include "dialog_probe.h"
#include "fake_devices.h"

namespace {

const WString kDongleFile = u"C:\\Firmware\\HT40Q_6201_V1.0.5_20200101.ef";

// The presence library's export over the fake bus. It counts its calls, and
// when told to, holds its next call (with the answer of that moment) until released.
class HeldBus {
 public:
  static void HoldNextCall() {
    std::lock_guard<std::mutex> lock(S().mutex);
    S().holdNext = true;
    S().holding = false;
    S().released = false;
  }
  static bool WaitUntilHolding() {
    std::unique_lock<std::mutex> lock(S().mutex);
    // A safety net only: the held worker arrives as soon as it runs.
    return S().changed.wait_for(lock, std::chrono::seconds(20), [] { return S().holding; });
  }
  static void Release() {
    std::lock_guard<std::mutex> lock(S().mutex);
    S().released = true;
    S().changed.notify_all();
  }
  static int Calls() {
    std::lock_guard<std::mutex> lock(S().mutex);
    return S().calls;
  }
  static void Reset() {
    std::lock_guard<std::mutex> lock(S().mutex);
    S().calls = 0;
    S().holdNext = false;
  }
  static int32_t CheckUsbPidVid(int32_t pid, int32_t vid) {
    const int32_t answer = FakeUsbBus::CheckUsbPidVid(pid, vid);
    std::unique_lock<std::mutex> lock(S().mutex);
    ++S().calls;
    if (S().holdNext) {
      S().holdNext = false;
      S().holding = true;
      S().changed.notify_all();
      S().changed.wait(lock, [] { return S().released; });
    }
    return answer;
  }

 private:
  struct State {
    std::mutex mutex;
    std::condition_variable changed;
    int calls = 0;
    bool holdNext = false;
    bool holding = false;
    bool released = false;
  };
  static State& S() {
    static State state;
    return state;
  }
};

class DeviceChanges : public DialogHarness {
 protected:
  DeviceChanges() {
    HeldBus::Reset();
    fake_.libraries.AddLibrary(WString(kModuleDirectory) + u"CheckPidVid.DLL",
                               {{"CheckUsbPidVid", reinterpret_cast<void*>(&HeldBus::CheckUsbPidVid)}});
  }
  // No worker stays held past its test.
  ~DeviceChanges() override { HeldBus::Release(); }

  static void Plug(UsbPair pair) { FakeUsbBus::Attach(pair.vid, pair.pid); }
  static void Unplug(UsbPair pair) { FakeUsbBus::Detach(pair.vid, pair.pid); }

  // One device-change notice run to its end: the settling wait, the check and the poll it starts.
  void NoticeRunToItsEnd() {
    dialog_->OnDeviceChange();
    ASSERT_TRUE(AdvanceUntil([&] { return !fake_.window.TimerRunning(UiWaits::kTimerId); }, 10000));
    Settle();
  }

  void OpenUpdatePageWithDongleFile(CNuvexDlg& dialog) {
    OpenUpdatePageWithFile(kDongleFile);
    Settle();
    ASSERT_EQ(dialog.Page(), PGUPDATE);
    ASSERT_TRUE(probe::IsEnabled(dialog, DialogControl::kUpdate));
  }

  void StartDongleUpdate(CNuvexDlg& dialog) {
    OpenUpdatePageWithDongleFile(dialog);
    probe::Press(dialog, DialogControl::kUpdate);
    ASSERT_EQ(dialog.Page(), PGUPDATING);
  }

  std::string RefusedLine(const std::string& path) {
    return "HID: access to " + path + " refused; " + Utf16ToUtf8(fake_.hid.RefusedAdvice());
  }
};

// What the first poll of the dialog finds, on the main page.
struct StartCase {
  const char* name;
  std::vector<UsbPair> plugged;
  std::vector<FakeHid::Collection> collections;
  UpdateType type;
  WString version;
};

class DeviceWatchAtStart : public DeviceChanges, public ::testing::WithParamInterface<StartCase> {};

TEST_P(DeviceWatchAtStart, TheFirstPollSetsTypeVersionAndNextButton) {
  const StartCase& c = GetParam();
  for (const UsbPair& pair : c.plugged) Plug(pair);
  for (const auto& collection : c.collections) fake_.hid.AddCollection(collection);
  RunDialog([&](CNuvexDlg& dialog) {
    EXPECT_EQ(dialog.Page(), PGMAIN);
    EXPECT_EQ(values_.currentUpdateType, c.type);
    EXPECT_EQ(values_.deviceVersion, c.version);
    EXPECT_EQ(probe::IsEnabled(dialog, DialogControl::kNext), c.type != NODEVICE);
    // The file button, shown on the update page only, is enabled there.
    if (c.type != NODEVICE) {
      probe::Press(dialog, DialogControl::kNext);
      ASSERT_EQ(dialog.Page(), PGUPDATE);
      EXPECT_TRUE(probe::IsEnabled(dialog, DialogControl::kFile));
    }
    // The skin load has built the controls: the slider has its range, seen
    // where it shows. Whatever was found, an update for a dongle shows it.
    values_.currentUpdateType = DevDongle;
    dialog.BeginUpdate();
    const std::optional<probe::Progress> progress = probe::ProgressOf(dialog);
    ASSERT_TRUE(progress);
    EXPECT_EQ(progress->maximum, 100);
  });
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DeviceWatchAtStart,
    ::testing::Values(
        StartCase{"Nothing", {}, {}, NODEVICE, u""},
        StartCase{"DongleWithoutHid", {kDongle}, {}, DevDongle, u"v0.0.0.0"},
        StartCase{
            "DongleAnswering", {kDongle}, {VersionCollection(u"/dev/hidraw1", kDongle, "1.2.3")}, DevDongle, u"v1.2.3"},
        // Only the collection of the kind found is asked.
        StartCase{"DongleBesideHeadsetCollection",
                  {kDongle},
                  {VersionCollection(u"/dev/hidraw2", kHeadset, "2.0.1")},
                  DevDongle,
                  u"v0.0.0.0"},
        StartCase{"BothHeadsetWins",
                  {kDongle, kHeadset},
                  {VersionCollection(u"/dev/hidraw1", kDongle, "1.2.3"),
                   VersionCollection(u"/dev/hidraw2", kHeadset, "2.0.1")},
                  DevHeadset,
                  u"v2.0.1"},
        // The partner vendor's devices are never spoken to over HID.
        StartCase{"PartnerDongleAlone",
                  {kPartnerDongle},
                  {VersionCollection(u"/dev/hidraw1", kPartnerDongle, "9.9")},
                  DevDongle,
                  u"v0.0.0.0"},
        StartCase{"PartnerHeadsetAlone", {kPartnerHeadset}, {}, DevHeadset, u"v0.0.0.0"}),
    [](const ::testing::TestParamInfo<StartCase>& param) { return std::string(param.param.name); });

TEST_F(DeviceChanges, OnTheUpdatePageALeavingDeviceResetsTheChoiceAndItsReturnAsksForANewOne) {
  Plug(kDongle);
  RunDialog([&](CNuvexDlg& dialog) {
    OpenUpdatePageWithDongleFile(dialog);

    Unplug(kDongle);
    NoticeRunToItsEnd();
    EXPECT_EQ(dialog.Page(), PGUPDATE);
    EXPECT_EQ(values_.currentUpdateType, DevDongle);  // kept, so the same device can come back
    EXPECT_EQ(dialog.ChosenFile(), kFilePrompt);
    EXPECT_FALSE(probe::IsEnabled(dialog, DialogControl::kFile));
    EXPECT_FALSE(probe::IsEnabled(dialog, DialogControl::kUpdate));

    Plug(kDongle);
    NoticeRunToItsEnd();
    EXPECT_EQ(dialog.Page(), PGUPDATE);
    EXPECT_EQ(values_.currentUpdateType, DevDongle);
    EXPECT_TRUE(probe::IsEnabled(dialog, DialogControl::kFile));
    EXPECT_FALSE(probe::IsEnabled(dialog, DialogControl::kUpdate));

    fake_.files.AddFile(kDongleFile, "firmware");
    fake_.window.FileDialogAnswers().push_back(kDongleFile);
    probe::Press(dialog, DialogControl::kFile);
    EXPECT_TRUE(probe::IsEnabled(dialog, DialogControl::kUpdate));
  });
}

TEST_F(DeviceChanges, OnTheUpdatePageTheOtherKindArrivingStartsThePageOverForIt) {
  for (bool noticeBetween : {true, false}) {
    SCOPED_TRACE(noticeBetween ? "a notice for the leave and one for the arrival" : "one notice for both");
    FakeUsbBus::Clear();
    Plug(kDongle);
    RunDialog([&](CNuvexDlg& dialog) {
      OpenUpdatePageWithDongleFile(dialog);
      Unplug(kDongle);
      if (noticeBetween) NoticeRunToItsEnd();
      Plug(kHeadset);
      NoticeRunToItsEnd();
      EXPECT_EQ(dialog.Page(), PGUPDATE);
      EXPECT_EQ(values_.currentUpdateType, DevHeadset);
      EXPECT_EQ(dialog.ChosenFile(), kFilePrompt);
      EXPECT_FALSE(probe::IsEnabled(dialog, DialogControl::kUpdate));
      EXPECT_TRUE(probe::IsShown(dialog, DialogControl::kUpdate));
      EXPECT_TRUE(probe::IsEnabled(dialog, DialogControl::kFile));
    });
  }
}

TEST_F(DeviceChanges, ANoticeOnTheSuccessPageStartsNoPollAndChangesNothing) {
  const struct {
    const char* name;
    std::function<void()> change;
    bool deviceLeft;  // back on the main page, Next finds no device
  } cases[] = {
      {"device stays", [] {}, false},
      {"device leaves", [] { Unplug(kDongle); }, true},
      {"other kind arrives", [] { Plug(kHeadset); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeUsbBus::Clear();
    Plug(kDongle);
    burners_.Queue({400, std::string("ok")});
    RunDialog([&](CNuvexDlg& dialog) {
      StartDongleUpdate(dialog);
      ASSERT_TRUE(AdvanceUntil([&] { return dialog.Page() != PGUPDATING; }, 30000));
      ASSERT_EQ(dialog.Page(), PGSUCCESS);
      const uint32_t polls = devices_->PollsStarted();
      const UpdateType type = values_.currentUpdateType;
      const WString version = values_.deviceVersion;
      const WString chosen = dialog.ChosenFile();

      c.change();
      NoticeRunToItsEnd();
      EXPECT_EQ(devices_->PollsStarted(), polls);
      EXPECT_EQ(dialog.Page(), PGSUCCESS);
      EXPECT_EQ(values_.currentUpdateType, type);
      EXPECT_EQ(values_.deviceVersion, version);
      EXPECT_EQ(dialog.ChosenFile(), chosen);
      EXPECT_TRUE(probe::IsShown(dialog, DialogControl::kDone));
      // Next, hidden here, is read on the main page: Done's poll finds what the change left.
      probe::Press(dialog, DialogControl::kDone);
      ASSERT_EQ(dialog.Page(), PGMAIN);
      EXPECT_FALSE(probe::IsEnabled(dialog, DialogControl::kNext));
      Settle();
      EXPECT_EQ(probe::IsEnabled(dialog, DialogControl::kNext), !c.deviceLeft);
    });
  }
}

// A poll's result is applied with the presence library's answers its worker
// read: the UI thread does not load the library again before Next and readers
// hear of the change.
TEST_F(DeviceChanges, APollsResultIsAppliedWithTheWorkersAnswers) {
  RunDialog([&](CNuvexDlg& dialog) {
    ASSERT_FALSE(probe::IsEnabled(dialog, DialogControl::kNext));
    fake_.window.Announcements().clear();
    Plug(kDongle);
    devices_->StartPoll();
    const int expected = postsBefore_ + static_cast<int>(devices_->PollsStarted());
    for (int waited = 0; fake_.window.WorkerPostedTotal() < expected && waited < 2000; ++waited)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const int loads = fake_.libraries.Loads();
    ASSERT_EQ(fake_.window.DrainPosted(), 1);
    EXPECT_EQ(fake_.libraries.Loads(), loads);
    EXPECT_TRUE(probe::IsEnabled(dialog, DialogControl::kNext));
    // The dongle found is told, once.
    EXPECT_EQ(fake_.window.Announcements().size(), 1u);
  });
}

TEST_F(DeviceChanges, OfTwoQuickPollsOnlyTheSecondOnesResultIsApplied) {
  Plug(kDongle);
  fake_.hid.AddCollection(VersionCollection(u"/dev/hidraw2", kHeadset, "2.0.1"));
  RunDialog([&](CNuvexDlg& dialog) {
    ASSERT_EQ(values_.currentUpdateType, DevDongle);
    const int posts = fake_.window.WorkerPostedTotal();
    // The first poll hears "dongle" on its first question and is held there.
    HeldBus::HoldNextCall();
    devices_->StartPoll();
    ASSERT_TRUE(HeldBus::WaitUntilHolding());
    Unplug(kDongle);
    Plug(kHeadset);
    devices_->StartPoll();
    ASSERT_TRUE(fake_.window.DrainAfterWorkerPosts(posts + 1));
    EXPECT_EQ(values_.currentUpdateType, DevHeadset);
    EXPECT_EQ(values_.deviceVersion, u"v2.0.1");

    // Released, the first poll finds the dongle alone and hands that over late.
    Unplug(kHeadset);
    HeldBus::Release();
    ASSERT_TRUE(fake_.window.DrainAfterWorkerPosts(posts + 2));
    EXPECT_EQ(values_.currentUpdateType, DevHeadset);
    EXPECT_EQ(values_.deviceVersion, u"v2.0.1");
    EXPECT_TRUE(probe::IsEnabled(dialog, DialogControl::kNext));
  });
}

TEST_F(DeviceChanges, NoticesDuringTheSettlingWaitAreCheckedAfterItOneAfterTheOther) {
  for (int notices : {1, 2, 3}) {
    SCOPED_TRACE(notices);
    FakeUsbBus::Clear();
    Plug(kDongle);
    RunDialog([&](CNuvexDlg& dialog) {
      const uint32_t polls = devices_->PollsStarted();
      for (int i = 0; i < notices; ++i) dialog.OnDeviceChange();
      EXPECT_EQ(devices_->PollsStarted(), polls);
      for (int handled = 1; handled <= notices; ++handled) {
        ASSERT_TRUE(AdvanceUntil([&] { return devices_->PollsStarted() == polls + handled; }, 1000));
        // The next notice has only now begun its own settling wait.
        EXPECT_EQ(fake_.window.TimerRunning(UiWaits::kTimerId), handled < notices);
      }
      Advance(200);
      EXPECT_EQ(devices_->PollsStarted(), polls + notices);
    });
  }
}

TEST_F(DeviceChanges, ANoticeDuringTheRemovalWaitIsCheckedAfterIt) {
  Plug(kDongle);
  burners_.Queue({60000, std::string()});
  RunDialog([&](CNuvexDlg& dialog) {
    StartDongleUpdate(dialog);
    ASSERT_TRUE(AdvanceUntil([&] { return burners_.Started() == 1; }, 1000));
    Unplug(kDongle);
    const int beforeCheck = HeldBus::Calls();
    dialog.OnDeviceChange();
    // Both pairs of both kinds are asked, all absent; then the removal wait begins.
    ASSERT_TRUE(AdvanceUntil([&] { return HeldBus::Calls() == beforeCheck + 4; }, 1000));
    const int afterCheck = HeldBus::Calls();

    Advance(500);
    Plug(kDongle);
    dialog.OnDeviceChange();
    Advance(700);
    EXPECT_EQ(HeldBus::Calls(), afterCheck);  // nothing is asked while the removal wait runs

    // The rule asks once (the dongle is back); only then the notice's own check begins.
    ASSERT_TRUE(AdvanceUntil([&] { return HeldBus::Calls() == afterCheck + 1; }, 1000));
    EXPECT_TRUE(fake_.window.TimerRunning(UiWaits::kTimerId));
    ASSERT_TRUE(AdvanceUntil([&] { return HeldBus::Calls() == afterCheck + 4; }, 1000));
    EXPECT_EQ(dialog.Page(), PGUPDATING);
    EXPECT_TRUE(fake_.window.Messages().empty());
  });
}

TEST_F(DeviceChanges, ARefusedCollectionOfTheOwnVendorsIsLoggedOncePerPoll) {
  const struct {
    const char* path;
    uint16_t vid;
    uint16_t usagePage;
    bool readWriteRefused;
    bool vanishes;
    int linesPerPoll;
  } cases[] = {
      {"/dev/hidraw1", 0x3A61, 0xFF00, true, false, 1},   // the dongle's version collection
      {"/dev/hidraw2", 0x2B94, 0xFF00, true, false, 1},   // the partner vendor's
      {"/dev/hidraw3", 0x046D, 0xFF00, true, false, 0},   // another vendor's
      {"/dev/hidraw4", 0x3A61, 0x0001, true, false, 0},   // the own keyboard collection
      {"/dev/hidraw5", 0x3A61, 0xFF00, false, true, 0},   // gone, not refused
      {"/dev/hidraw6", 0x3A61, 0xFF00, false, false, 0},  // opened
  };
  for (const auto& c : cases) {
    FakeHid::Collection collection = VersionCollection(Utf8ToUtf16(c.path), kDongle, "1.0");
    collection.attributes.vendorId = c.vid;
    collection.attributes.usagePage = c.usagePage;
    collection.readWriteRefused = c.readWriteRefused;
    collection.vanishesAfterListing = c.vanishes;
    fake_.hid.AddCollection(collection);
  }
  Plug(kDongle);
  RunDialog([&](CNuvexDlg&) {
    NoticeRunToItsEnd();
    for (const auto& c : cases) EXPECT_EQ(LogCount(RefusedLine(c.path)), 2u * c.linesPerPoll) << c.path;
    // The collection that did open answers the version.
    EXPECT_EQ(values_.deviceVersion, u"v1.0");
  });
}

}  // namespace
