// Whole updates on the fake backend: the pace of the progress, the burner's
// result, the time limit, device removal, and the way back to the main page.
#include "dialog_harness.h"

namespace {

constexpr int kDongleVid = 0x3A61, kDonglePid = 0x000E;
constexpr int kHeadsetVid = 0x3A61, kHeadsetPid = 0x000D;
const WString kDongleFile = u"C:\\Firmware\\HT40Q_6201_V1.0.5_20200101.ef";
const WString kHeadsetFile = u"C:\\Firmware\\HT40Q_6202_V2.1_x.ff";

class UpdateSupervision : public DialogHarness {
 protected:
  // Main page with the device found, then the update page with a valid file, then Update.
  void StartUpdate(CNuvexDlg& dialog, const WString& file) {
    OpenUpdatePageWithFile(file);
    ASSERT_EQ(dialog.Page(), PGUPDATE);
    ASSERT_TRUE(dialog.UpdateButton().IsEnabled()) << Utf16ToUtf8(dialog.ChosenFile());
    dialog.OnCommand(0, &dialog.UpdateButton());
    ASSERT_EQ(dialog.Page(), PGUPDATING);
  }
};

TEST_F(UpdateSupervision, DongleBurnerCleanAfterTenSecondsRunsToTheSuccessPage) {
  FakeUsbBus::Attach(kDongleVid, kDonglePid);
  burners_.Queue({10000, std::string("Burning...\r\nDone\r\n")});
  RunDialog([&](CNuvexDlg& dialog) {
    StartUpdate(dialog, kDongleFile);
    EXPECT_TRUE(fake_.window.TimerRunning(TIMER_TYPE_DONGLE));
    EXPECT_EQ(fake_.window.TimerPeriod(TIMER_TYPE_DONGLE), 50u);
    ASSERT_TRUE(AdvanceUntil([&] { return burners_.Started() == 1; }, 1000));
    EXPECT_EQ(dialog.UpdateProgress(), 3);
    EXPECT_TRUE(fake_.window.TimerRunning(TIMER_UPDATE));

    // While the burner runs the bar moves by time: one step per 200 ms.
    Advance(5000);
    EXPECT_NEAR(dialog.UpdateProgress(), 3 + 5000 / 200, 2);
    EXPECT_EQ(dialog.ProgressBar().Pos(), dialog.UpdateProgress());

    // Once it has ended cleanly, one step per tick up to 101.
    ASSERT_TRUE(AdvanceUntil([&] { return dialog.Page() == PGSUCCESS; }, 10000));
    EXPECT_EQ(dialog.UpdateProgress(), 101);
    EXPECT_TRUE(fake_.window.Timers().empty());
    EXPECT_TRUE(dialog.DoneButton().IsVisible());
    EXPECT_EQ(values_.fileVersion, u"V1.0.5");
    EXPECT_TRUE(Logged("burnPy -V 0x3a61 -P 0x000e \"" + Utf16ToUtf8(kDongleFile) + "\"->>>> Burning...\r"));

    // Done leads back to the main page, which polls again.
    const uint32_t polls = dialog.PollsStarted();
    dialog.OnCommand(0, &dialog.DoneButton());
    EXPECT_EQ(dialog.Page(), PGMAIN);
    EXPECT_GT(dialog.PollsStarted(), polls);
    Settle();
    EXPECT_EQ(values_.currentUpdateType, DevDongle);
  });
  EXPECT_TRUE(fake_.window.Messages().empty());
}

TEST_F(UpdateSupervision, ErrorWordsAnywhereAndBurnerDeathsFailTheUpdateAndOthersPass) {
  constexpr char kWordLine[] = "UpdateFall: OnTimer-TIMER_TYPE_DONGLE-Error(3-99)";
  constexpr char kDiedLine[] = "UpdateFall: RunBurnerWorker - burnPy ended abnormally";
  const struct {
    const char* output;
    bool dies;                // killed by a signal, or an exception status
    const char* failureLine;  // nullptr: the update succeeds
  } cases[] = {
      {"Error: device did not answer", false, kWordLine},
      {"NoErrors here either", false, kWordLine},  // inside a longer word counts too
      {"Could not find the device", false, kWordLine},
      {"Traceback\nAssertionError", false, kWordLine},
      {"error in lower case", false, nullptr},
      {"", false, nullptr},
      {"Burn OK", false, nullptr},
      // A burner that dies may have left the device half written.
      {"", true, kDiedLine},
      {"Burn OK", true, kDiedLine},
      {"Error: device did not answer", true, kWordLine},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.output) + (c.dies ? " (dies)" : ""));
    const bool fails = c.failureLine != nullptr;
    FakeUsbBus::Clear();
    FakeUsbBus::Attach(kDongleVid, kDonglePid);
    burners_.Queue({400, std::string(c.output), c.dies});
    const size_t messagesBefore = fake_.window.Messages().size();
    const int killsBefore = fake_.processes.Kills();
    const size_t wordLinesBefore = LogCount(kWordLine);
    const size_t diedLinesBefore = LogCount(kDiedLine);
    RunDialog([&](CNuvexDlg& dialog) {
      StartUpdate(dialog, kDongleFile);
      ASSERT_TRUE(AdvanceUntil([&] { return dialog.Page() != PGUPDATING; }, 30000));
      EXPECT_EQ(dialog.Page(), fails ? PGMAIN : PGSUCCESS);
      EXPECT_EQ(fake_.window.Messages().size(), messagesBefore + (fails ? 1 : 0));
      EXPECT_EQ(LogCount(kWordLine), wordLinesBefore + (c.failureLine == kWordLine ? 1 : 0));
      EXPECT_EQ(LogCount(kDiedLine), diedLinesBefore + (c.failureLine == kDiedLine ? 1 : 0));
      if (fails) {
        const auto& box = fake_.window.Messages().back();
        EXPECT_EQ(box.text, u"Update Fail");
        EXPECT_EQ(box.caption, u"Corvane HT40Q Updater");
        EXPECT_EQ(box.icon, MessageIcon::kError);
        EXPECT_TRUE(Logged("ShellExecute_OK"));
        EXPECT_EQ(dialog.ChosenFile(), u"");
        EXPECT_TRUE(dialog.NextButton().IsEnabled());  // the new poll found the dongle again
        EXPECT_TRUE(fake_.window.Timers().empty());
        EXPECT_EQ(fake_.processes.Kills(), killsBefore + 1);
      }
    });
  }
}

TEST_F(UpdateSupervision, DongleThatNeverFinishesStopsAt99AndFailsAfterThreeMinutes) {
  FakeUsbBus::Attach(kDongleVid, kDonglePid);
  burners_.Queue({10 * 60 * 1000, std::string()});
  RunDialog([&](CNuvexDlg& dialog) {
    StartUpdate(dialog, kDongleFile);
    Advance(60000);
    // The time-paced progress waits for the burner below the last steps, with the limit still running.
    EXPECT_EQ(dialog.UpdateProgress(), 99);
    EXPECT_TRUE(fake_.window.TimerRunning(TIMER_TYPE_DONGLE));
    EXPECT_TRUE(fake_.window.TimerRunning(TIMER_UPDATE));
    Advance(119000);
    EXPECT_EQ(dialog.Page(), PGUPDATING);
    ASSERT_TRUE(AdvanceUntil([&] { return dialog.Page() == PGMAIN; }, 3000));
    EXPECT_TRUE(Logged("UpdateFall: OnTimer-TIMER_UPDATE > 60*3*1000ms"));
    EXPECT_EQ(fake_.window.Messages().size(), 1u);
    EXPECT_TRUE(fake_.window.Timers().empty());
  });
}

TEST_F(UpdateSupervision, TimeLimitSurvivesTheTickCounterWrapping) {
  FakeUsbBus::Attach(kDongleVid, kDonglePid);
  fake_.clock.SetTick(0xFFFFFFFFu - 30000);
  burners_.Queue({60000, std::string()});
  RunDialog([&](CNuvexDlg& dialog) {
    StartUpdate(dialog, kDongleFile);
    ASSERT_TRUE(AdvanceUntil([&] { return dialog.Page() == PGSUCCESS; }, 120000));
    EXPECT_FALSE(Logged("UpdateFall: OnTimer-TIMER_UPDATE > 60*3*1000ms"));
  });
}

TEST_F(UpdateSupervision, HeadsetCleanAfterFourMinutesSucceedsWithoutATimeLimit) {
  FakeUsbBus::Attach(kHeadsetVid, kHeadsetPid);
  burners_.Queue({4 * 60 * 1000, std::string("ok")});
  RunDialog([&](CNuvexDlg& dialog) {
    StartUpdate(dialog, kHeadsetFile);
    EXPECT_TRUE(fake_.window.TimerRunning(TIMER_TYPE_HEADSET));
    Advance(30000);
    EXPECT_FALSE(fake_.window.TimerRunning(TIMER_UPDATE));
    // One step per 3 s for the headset.
    EXPECT_NEAR(dialog.UpdateProgress(), 3 + 30000 / 3050, 1);
    ASSERT_TRUE(AdvanceUntil([&] { return dialog.Page() != PGUPDATING; }, 5 * 60 * 1000));
    EXPECT_EQ(dialog.Page(), PGSUCCESS);
    EXPECT_TRUE(Logged("burnPy -V 0x3a61 -P 0x000d \"" + Utf16ToUtf8(kHeadsetFile) + "\"->>>> ok"));
  });
}

TEST_F(UpdateSupervision, HeadsetGoneFailsAfterFiveSecondsBelow98Only) {
  for (int progressWhenGone : {97, 98}) {
    SCOPED_TRACE(progressWhenGone);
    FakeUsbBus::Clear();
    FakeUsbBus::Attach(kHeadsetVid, kHeadsetPid);
    burners_.Queue({10 * 60 * 1000, std::string()});
    const size_t messagesBefore = fake_.window.Messages().size();
    RunDialog([&](CNuvexDlg& dialog) {
      StartUpdate(dialog, kHeadsetFile);
      ASSERT_TRUE(AdvanceUntil([&] { return dialog.UpdateProgress() == progressWhenGone; }, 6 * 60 * 1000));
      FakeUsbBus::Detach(kHeadsetVid, kHeadsetPid);
      DeviceNotice();
      Advance(4900);
      EXPECT_EQ(dialog.Page(), PGUPDATING);
      EXPECT_EQ(dialog.UpdateProgress(), progressWhenGone);  // no tick runs during the wait
      Advance(200);
      if (progressWhenGone < 98) {
        EXPECT_EQ(dialog.Page(), PGMAIN);
        EXPECT_TRUE(Logged("UpdateFall: OnCheckPVID - DevHeadset"));
        EXPECT_EQ(fake_.window.Messages().size(), messagesBefore + 1);
      } else {
        EXPECT_EQ(dialog.Page(), PGUPDATING);
        EXPECT_EQ(fake_.window.Messages().size(), messagesBefore);
      }
    });
  }
}

TEST_F(UpdateSupervision, DongleGoneForLessThanTheGraceGoesOnAndGoneForGoodFails) {
  for (bool comesBack : {true, false}) {
    SCOPED_TRACE(comesBack);
    FakeUsbBus::Clear();
    FakeUsbBus::Attach(kDongleVid, kDonglePid);
    burners_.Queue({20000, std::string()});
    const size_t messagesBefore = fake_.window.Messages().size();
    RunDialog([&](CNuvexDlg& dialog) {
      StartUpdate(dialog, kDongleFile);
      Advance(2000);
      FakeUsbBus::Detach(kDongleVid, kDonglePid);
      DeviceNotice();
      Advance(1000);
      if (comesBack) FakeUsbBus::Attach(kDongleVid, kDonglePid);
      Advance(600);
      if (comesBack) {
        EXPECT_EQ(dialog.Page(), PGUPDATING);
        ASSERT_TRUE(AdvanceUntil([&] { return dialog.Page() != PGUPDATING; }, 60000));
        EXPECT_EQ(dialog.Page(), PGSUCCESS);
      } else {
        EXPECT_EQ(dialog.Page(), PGMAIN);
        EXPECT_TRUE(Logged("UpdateFall: OnCheckPVID - DevDongle"));
        EXPECT_EQ(fake_.window.Messages().size(), messagesBefore + 1);
        EXPECT_EQ(values_.currentUpdateType, NODEVICE);
      }
    });
  }
}

TEST_F(UpdateSupervision, UpdateWithNoDeviceFailsAtOnce) {
  RunDialog([&](CNuvexDlg& dialog) {
    dialog.BeginUpdate();
    EXPECT_TRUE(Logged("UpdateFall: m_icurUpdateType == NODEVICE"));
    EXPECT_EQ(fake_.window.Messages().size(), 1u);
    EXPECT_EQ(dialog.Page(), PGMAIN);
  });
}

TEST_F(UpdateSupervision, BurnerThatCannotBeStartedFailsTheUpdate) {
  FakeUsbBus::Attach(kDongleVid, kDonglePid);
  burners_.Queue({0, std::nullopt});
  RunDialog([&](CNuvexDlg& dialog) {
    StartUpdate(dialog, kDongleFile);
    ASSERT_TRUE(AdvanceUntil([&] { return dialog.Page() != PGUPDATING; }, 5000));
    EXPECT_EQ(dialog.Page(), PGMAIN);
    EXPECT_TRUE(Logged("UpdateFall: RunBurnerWorker - burnPy could not be started"));
    EXPECT_EQ(fake_.window.Messages().size(), 1u);
  });
}

TEST_F(UpdateSupervision, LateResultOfAFailedUpdateIsNeverTheNextOnes) {
  FakeUsbBus::Attach(kDongleVid, kDonglePid);
  // The first burner outlives its failed update and then reports an error.
  burners_.Queue({30000, std::string("Error: too late")});
  burners_.Queue({3000, std::string("fine")});
  RunDialog([&](CNuvexDlg& dialog) {
    StartUpdate(dialog, kDongleFile);
    Advance(1000);
    FakeUsbBus::Detach(kDongleVid, kDonglePid);
    DeviceNotice();
    Advance(1600);
    ASSERT_EQ(dialog.Page(), PGMAIN);
    FakeUsbBus::Attach(kDongleVid, kDonglePid);
    DeviceNotice();
    Advance(100);
    ASSERT_EQ(values_.currentUpdateType, DevDongle);
    StartUpdate(dialog, kDongleFile);
    ASSERT_TRUE(AdvanceUntil([&] { return dialog.Page() != PGUPDATING; }, 60000));
    EXPECT_EQ(dialog.Page(), PGSUCCESS);
    EXPECT_EQ(fake_.window.Messages().size(), 1u);
    // The late run is still logged.
    EXPECT_TRUE(AdvanceUntil(
        [&] { return Logged("burnPy -V 0x3a61 -P 0x000e \"" + Utf16ToUtf8(kDongleFile) + "\"->>>> Error: too late"); },
        40000));
  });
}

}  // namespace
