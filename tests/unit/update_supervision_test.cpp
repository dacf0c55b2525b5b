// Whole updates on the fake backend: the pace of the progress, the burner's
// result, the time limit, device removal, and the way back to the main page.
#include <thread>

#include "dialog_harness.h"
#include "dialog_probe.h"

namespace {

constexpr int kDongleVid = 0x3A61, kDonglePid = 0x000E;
constexpr int kHeadsetVid = 0x3A61, kHeadsetPid = 0x000D;
const WString kDongleFile = u"C:\\Firmware\\HT40Q_6201_V1.0.5_20200101.ef";
const WString kHeadsetFile = u"C:\\Firmware\\HT40Q_6202_V2.1_x.ff";

class UpdateSupervision : public DialogHarness {
 protected:
  size_t FailureLines() {
    size_t count = 0;
    for (const auto& line : LogMessages()) count += line.rfind("UpdateFall: ", 0) == 0 ? 1 : 0;
    return count;
  }

  // Main page with the device found, then the update page with a valid file, then Update.
  void StartUpdate(CNuvexDlg& dialog, const WString& file) {
    OpenUpdatePageWithFile(file);
    ASSERT_EQ(dialog.Page(), PGUPDATE);
    ASSERT_TRUE(probe::IsEnabled(dialog, DialogControl::kUpdate)) << Utf16ToUtf8(dialog.ChosenFile());
    probe::Press(dialog, DialogControl::kUpdate);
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
    // The machine stays up while the burner writes.
    EXPECT_EQ(fake_.machineHold.Held(), 1);

    // While the burner runs the bar moves by time: one step per 200 ms.
    Advance(5000);
    EXPECT_NEAR(dialog.UpdateProgress(), 3 + 5000 / 200, 2);
    const std::optional<probe::Progress> progress = probe::ProgressOf(dialog);
    ASSERT_TRUE(progress);
    EXPECT_EQ(progress->value, dialog.UpdateProgress());

    // Once it has ended cleanly, one step per tick up to 101.
    ASSERT_TRUE(AdvanceUntil([&] { return dialog.Page() == PGSUCCESS; }, 10000));
    EXPECT_EQ(dialog.UpdateProgress(), 101);
    EXPECT_TRUE(fake_.window.Timers().empty());
    EXPECT_EQ(fake_.machineHold.Held(), 0);
    EXPECT_TRUE(probe::IsShown(dialog, DialogControl::kDone));
    EXPECT_EQ(values_.fileVersion, u"V1.0.5");
    EXPECT_TRUE(Logged("burnPy -V 0x3a61 -P 0x000e \"" + Utf16ToUtf8(kDongleFile) + "\"->>>> Burning...\r"));

    // Done leads back to the main page, which polls again.
    const uint32_t polls = devices_->PollsStarted();
    probe::Press(dialog, DialogControl::kDone);
    EXPECT_EQ(dialog.Page(), PGMAIN);
    EXPECT_GT(devices_->PollsStarted(), polls);
    Settle();
    EXPECT_EQ(values_.currentUpdateType, DevDongle);
  });
  EXPECT_TRUE(fake_.window.Messages().empty());
}

const std::string kLogPathText = "C:\\LOG\\Corvane HT40Q Xbox Headset Updater_Config.log";

// The verdict: only a burner that ended by itself with exit code 0 and wrote no
// error word is a success. Every failure logs its cause and tells the owner why.
TEST_F(UpdateSupervision, OnlyACleanExitWithoutAnErrorWordSucceeds) {
  constexpr char kWordLine[] = "UpdateFall: OnTimer-TIMER_TYPE_DONGLE-Error(3-99)";
  constexpr char kWordCause[] = "The burner reported an error.";
  constexpr char kUnreadLine[] = "UpdateFall: RunBurnerWorker - the burner's end could not be read";
  constexpr char kUnreadCause[] = "The updater could not tell whether the burner finished. Try the update again.";
  const struct {
    const char* output;
    bool dies;  // killed by a signal, or an exception status
    uint32_t exitCode;
    const char* failureLine;  // nullptr: the update succeeds
    const char* causeLine;
    bool unread = false;  // how it ended could not be read
  } cases[] = {
      {"Error: device did not answer", false, 0, kWordLine, kWordCause},
      {"NoErrors here either", false, 0, kWordLine, kWordCause},  // inside a longer word counts too
      {"Could not find the device", false, 0, kWordLine, kWordCause},
      {"Traceback\nAssertionError", false, 0, kWordLine, kWordCause},
      {"error in lower case", false, 0, nullptr, nullptr},
      {"", false, 0, nullptr, nullptr},
      {"Burn OK", false, 0, nullptr, nullptr},
      // Exit codes other than 0 fail, with or without text.
      {"", false, 1, "UpdateFall: RunBurnerWorker - burnPy exit code 1",
       "The burner stopped with an error (exit code 1)."},
      {"Exception: device busy", false, 1, "UpdateFall: RunBurnerWorker - burnPy exit code 1",
       "The burner stopped with an error (exit code 1)."},
      {"ERROR: flash write failed", false, 2, "UpdateFall: RunBurnerWorker - burnPy exit code 2",
       "The burner stopped with an error (exit code 2)."},
      {"", false, 139, "UpdateFall: RunBurnerWorker - burnPy exit code 139",
       "The burner stopped with an error (exit code 139)."},
      {"Error: and a code", false, 3, kWordLine, kWordCause},
      // A burner that dies may have left the device half written.
      {"", true, 0, "UpdateFall: RunBurnerWorker - burnPy ended abnormally", "The burner stopped before it finished."},
      {"Burn OK", true, 0, "UpdateFall: RunBurnerWorker - burnPy ended abnormally",
       "The burner stopped before it finished."},
      {"Error: device did not answer", true, 0, kWordLine, kWordCause},
      // An end that could not be read is never taken for a clean exit.
      {"", false, 0, kUnreadLine, kUnreadCause, true},
      {"Burn OK", false, 0, kUnreadLine, kUnreadCause, true},
      {"Error: device did not answer", false, 0, kWordLine, kWordCause, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.output) + (c.dies ? " (dies)" : "") + (c.unread ? " (end unread)" : "") + " exit " +
                 std::to_string(c.exitCode));
    const bool fails = c.failureLine != nullptr;
    FakeUsbBus::Clear();
    FakeUsbBus::Attach(kDongleVid, kDonglePid);
    burners_.Queue({400, std::string(c.output), c.dies, c.exitCode, c.unread});
    const size_t messagesBefore = fake_.window.Messages().size();
    const int killsBefore = fake_.processes.Kills();
    const size_t failuresBefore = c.failureLine ? LogCount(c.failureLine) : 0;
    const size_t allFailuresBefore = FailureLines();
    RunDialog([&](CNuvexDlg& dialog) {
      StartUpdate(dialog, kDongleFile);
      ASSERT_TRUE(AdvanceUntil([&] { return dialog.Page() != PGUPDATING; }, 30000));
      EXPECT_EQ(dialog.Page(), fails ? PGMAIN : PGSUCCESS);
      EXPECT_EQ(fake_.machineHold.Held(), 0);
      EXPECT_EQ(fake_.window.Messages().size(), messagesBefore + (fails ? 1 : 0));
      EXPECT_EQ(FailureLines(), allFailuresBefore + (fails ? 1 : 0));
      if (fails) {
        EXPECT_EQ(LogCount(c.failureLine), failuresBefore + 1);
        const auto& box = fake_.window.Messages().back();
        EXPECT_EQ(Utf16ToUtf8(box.text), std::string("Update Fail\n") + c.causeLine + "\nDetails: " + kLogPathText);
        EXPECT_EQ(box.caption, u"Corvane HT40Q Updater");
        EXPECT_EQ(box.icon, MessageIcon::kError);
        EXPECT_TRUE(Logged("ShellExecute_OK"));
        EXPECT_EQ(dialog.ChosenFile(), u"");
        EXPECT_TRUE(probe::IsEnabled(dialog, DialogControl::kNext));  // the new poll found the dongle again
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

TEST_F(UpdateSupervision, HeadsetCleanAfterFourMinutesSucceedsWithinItsTimeLimit) {
  FakeUsbBus::Attach(kHeadsetVid, kHeadsetPid);
  burners_.Queue({4 * 60 * 1000, std::string("ok")});
  RunDialog([&](CNuvexDlg& dialog) {
    StartUpdate(dialog, kHeadsetFile);
    EXPECT_TRUE(fake_.window.TimerRunning(TIMER_TYPE_HEADSET));
    Advance(30000);
    EXPECT_TRUE(fake_.window.TimerRunning(TIMER_UPDATE));
    // One step per 3 s for the headset.
    EXPECT_NEAR(dialog.UpdateProgress(), 3 + 30000 / 3050, 1);
    ASSERT_TRUE(AdvanceUntil([&] { return dialog.Page() != PGUPDATING; }, 5 * 60 * 1000));
    EXPECT_EQ(dialog.Page(), PGSUCCESS);
    EXPECT_TRUE(Logged("burnPy -V 0x3a61 -P 0x000d \"" + Utf16ToUtf8(kHeadsetFile) + "\"->>>> ok"));
  });
}

// A headset burner that never ends fails the update after fifteen minutes, a
// limit far above its longest real burn, instead of holding 99 % for ever.
TEST_F(UpdateSupervision, HeadsetThatNeverFinishesFailsAfterFifteenMinutes) {
  FakeUsbBus::Attach(kHeadsetVid, kHeadsetPid);
  burners_.Queue({60 * 60 * 1000, std::string()});
  RunDialog([&](CNuvexDlg& dialog) {
    StartUpdate(dialog, kHeadsetFile);
    Advance(14 * 60 * 1000);
    EXPECT_EQ(dialog.Page(), PGUPDATING);
    EXPECT_EQ(dialog.UpdateProgress(), 99);
    ASSERT_TRUE(AdvanceUntil([&] { return dialog.Page() == PGMAIN; }, 62 * 1000));
    EXPECT_TRUE(Logged("UpdateFall: OnTimer-TIMER_UPDATE > 60*15*1000ms - DevHeadset"));
    ASSERT_EQ(fake_.window.Messages().size(), 1u);
    EXPECT_EQ(Utf16ToUtf8(fake_.window.Messages().back().text),
              "Update Fail\nThe update took longer than 15 minutes.\nDetails: " + kLogPathText);
    EXPECT_TRUE(fake_.window.Timers().empty());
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
    // The failed update's burner, which the kill could not stop, ends before the
    // next round: until then no other burner may start.
    fake_.clock.Advance(10 * 60 * 1000);
    burners_.ReleaseDue();
    for (int i = 0; i < 20000 && fake_.processes.AnyBurnerRunning(); ++i)
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    ASSERT_FALSE(fake_.processes.AnyBurnerRunning());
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

// A burner that outlives its failed update (the kill could not end it) keeps
// every later burner from starting until it has ended; its late result is
// logged but never taken for a later update's.
TEST_F(UpdateSupervision, BurnerLeftByAFailedUpdateBlocksTheNextBurnerAndItsResultIsNeverTheNextOnes) {
  FakeUsbBus::Attach(kDongleVid, kDonglePid);
  burners_.Queue({30000, std::string("Error: too late")});
  burners_.Queue({3000, std::string("fine")});
  RunDialog([&](CNuvexDlg& dialog) {
    const auto replug = [&] {
      FakeUsbBus::Attach(kDongleVid, kDonglePid);
      DeviceNotice();
      Advance(100);
      ASSERT_EQ(values_.currentUpdateType, DevDongle);
    };
    StartUpdate(dialog, kDongleFile);
    Advance(1000);
    FakeUsbBus::Detach(kDongleVid, kDonglePid);
    DeviceNotice();
    Advance(1600);
    ASSERT_EQ(dialog.Page(), PGMAIN);
    replug();

    StartUpdate(dialog, kDongleFile);
    ASSERT_TRUE(AdvanceUntil([&] { return dialog.Page() != PGUPDATING; }, 5000));
    EXPECT_EQ(dialog.Page(), PGMAIN);
    EXPECT_TRUE(Logged("UpdateFall: StartBurner - an earlier burnPy still runs"));
    EXPECT_EQ(fake_.processes.Launches().size(), 1u);

    ASSERT_TRUE(AdvanceUntil(
        [&] { return Logged("burnPy -V 0x3a61 -P 0x000e \"" + Utf16ToUtf8(kDongleFile) + "\"->>>> Error: too late"); },
        40000));
    replug();
    StartUpdate(dialog, kDongleFile);
    ASSERT_TRUE(AdvanceUntil([&] { return dialog.Page() != PGUPDATING; }, 60000));
    EXPECT_EQ(dialog.Page(), PGSUCCESS);
    EXPECT_EQ(fake_.window.Messages().size(), 2u);
    EXPECT_EQ(fake_.processes.Launches().size(), 2u);
  });
}

// A burner another copy of the program started, and left running when it was
// killed, is still writing the device: no second burner may join it.
TEST_F(UpdateSupervision, BurnerLeftByACopyThatWasKilledBlocksTheNextBurner) {
  FakeUsbBus::Attach(kDongleVid, kDonglePid);
  fake_.processes.SetOtherCopysBurnerRuns(true);
  burners_.Queue({400, std::string("Burn OK")});
  RunDialog([&](CNuvexDlg& dialog) {
    StartUpdate(dialog, kDongleFile);
    ASSERT_TRUE(AdvanceUntil([&] { return dialog.Page() != PGUPDATING; }, 5000));
    EXPECT_EQ(dialog.Page(), PGMAIN);
    EXPECT_TRUE(Logged("UpdateFall: StartBurner - an earlier burnPy still runs"));
    ASSERT_EQ(fake_.window.Messages().size(), 1u);
    EXPECT_EQ(Utf16ToUtf8(fake_.window.Messages().back().text),
              "Update Fail\nAn earlier update is still writing to the device. Wait for it to end, then try "
              "again.\nDetails: " +
                  kLogPathText);
    EXPECT_TRUE(fake_.processes.Launches().empty());
    EXPECT_EQ(fake_.machineHold.Begun(), 0);

    // Once it has ended, the update runs.
    fake_.processes.SetOtherCopysBurnerRuns(false);
    Settle();
    ASSERT_EQ(values_.currentUpdateType, DevDongle);
    StartUpdate(dialog, kDongleFile);
    ASSERT_TRUE(AdvanceUntil([&] { return dialog.Page() != PGUPDATING; }, 10000));
    EXPECT_EQ(dialog.Page(), PGSUCCESS);
    EXPECT_EQ(fake_.processes.Launches().size(), 1u);
  });
}

// A log-off or shutdown that goes ahead in the middle of a burn is logged; one
// while nothing is written is none of the log's business.
TEST_F(UpdateSupervision, ASessionEndingDuringABurnIsLogged) {
  FakeUsbBus::Attach(kDongleVid, kDonglePid);
  burners_.Queue({5000, std::string("Burn OK")});
  const std::string line = "STEP SessionEnding - the session ends while burnPy runs";
  RunDialog([&](CNuvexDlg& dialog) {
    dialog.OnSessionEnding();
    EXPECT_EQ(LogCount(line), 0u);
    StartUpdate(dialog, kDongleFile);
    ASSERT_TRUE(AdvanceUntil([&] { return burners_.Started() == 1; }, 1000));
    dialog.OnSessionEnding();
    EXPECT_EQ(LogCount(line), 1u);
    ASSERT_TRUE(AdvanceUntil([&] { return dialog.Page() == PGSUCCESS; }, 10000));
    dialog.OnSessionEnding();
    EXPECT_EQ(LogCount(line), 1u);
  });
}

// After the burner has ended well the device may restart: its absence, for
// however long, is no failure.
TEST_F(UpdateSupervision, DeviceRestartingAfterACleanBurnIsNoFailure) {
  FakeUsbBus::Attach(kDongleVid, kDonglePid);
  burners_.Queue({3000, std::string("Burn OK")});
  RunDialog([&](CNuvexDlg& dialog) {
    StartUpdate(dialog, kDongleFile);
    ASSERT_TRUE(AdvanceUntil([&] { return values_.burnerRunning.load() == 0 && dialog.UpdateProgress() > 25; }, 10000));
    FakeUsbBus::Detach(kDongleVid, kDonglePid);
    DeviceNotice();
    ASSERT_TRUE(AdvanceUntil([&] { return dialog.Page() != PGUPDATING; }, 20000));
    EXPECT_EQ(dialog.Page(), PGSUCCESS);
    EXPECT_FALSE(Logged("UpdateFall: OnCheckPVID - DevDongle"));
    EXPECT_TRUE(fake_.window.Messages().empty());
  });
}

// The file is checked by its name when chosen; at the burner's start it must still be a readable file.
TEST_F(UpdateSupervision, FirmwareFileGoneBeforeTheBurnerStartsFailsWithoutABurner) {
  FakeUsbBus::Attach(kDongleVid, kDonglePid);
  RunDialog([&](CNuvexDlg& dialog) {
    StartUpdate(dialog, kDongleFile);
    fake_.files.RemoveFile(kDongleFile);
    ASSERT_TRUE(AdvanceUntil([&] { return dialog.Page() != PGUPDATING; }, 5000));
    EXPECT_EQ(dialog.Page(), PGMAIN);
    EXPECT_TRUE(Logged("UpdateFall: firmware file missing: " + Utf16ToUtf8(kDongleFile)));
    EXPECT_TRUE(fake_.processes.Launches().empty());
    ASSERT_EQ(fake_.window.Messages().size(), 1u);
    EXPECT_EQ(Utf16ToUtf8(fake_.window.Messages().back().text),
              "Update Fail\nThe firmware file is no longer there.\nDetails: " + kLogPathText);
  });
}

// Closing the window never stops a flash: the program follows the burner to its
// end and logs its result, or ends it at the update's time limit.
TEST_F(UpdateSupervision, ClosedDuringAnUpdateTheProgramFollowsTheBurnerAndLogsItsResult) {
  enum class End {
    kByItself,           // the burner ends on its own while the program waits
    kAfterTheKill,       // past the time limit, killed, and gone a moment later
    kNeverAfterTheKill,  // past the time limit, killed, and still there a minute later
  };
  const std::string burnerLine = "burnPy -V 0x3a61 -P 0x000e \"" + Utf16ToUtf8(kDongleFile) + "\"->>>> ";
  const struct {
    const char* output;
    End end;
    std::vector<std::string> lines;  // the log's lines after the window has gone
  } cases[] = {
      {"Burn OK", End::kByItself, {"STEP CloseDuringUpdate - waiting for burnPy to end", burnerLine + "Burn OK"}},
      {"Error: write failed",
       End::kByItself,
       {"STEP CloseDuringUpdate - waiting for burnPy to end", burnerLine + "Error: write failed",
        "UpdateFall: OnTimer-TIMER_TYPE_DONGLE-Error(3-99)"}},
      // The single-copy lock is kept until the killed burner is seen gone, or a minute has passed.
      {"late",
       End::kAfterTheKill,
       {"STEP CloseDuringUpdate - waiting for burnPy to end", "UpdateFall: OnTimer-TIMER_UPDATE > 60*3*1000ms",
        "ShellExecute_OK", burnerLine + "late", "STEP CloseDuringUpdate - burnPy has ended"}},
      {"stuck",
       End::kNeverAfterTheKill,
       {"STEP CloseDuringUpdate - waiting for burnPy to end", "UpdateFall: OnTimer-TIMER_UPDATE > 60*3*1000ms",
        "ShellExecute_OK",
        "STEP CloseDuringUpdate - burnPy still runs 60 s after the kill; the program ends without it"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.output);
    FakeUsbBus::Clear();
    FakeUsbBus::Attach(kDongleVid, kDonglePid);
    burners_.Queue({20000, std::string(c.output)});
    size_t linesBefore = 0;
    const size_t launchesBefore = fake_.processes.Launches().size();
    const int killsBefore = fake_.processes.Kills();
    RunDialog(
        [&](CNuvexDlg& dialog) {
          StartUpdate(dialog, kDongleFile);
          Advance(2000);
          linesBefore = LogMessages().size();
          dialog.OnClose();
        },
        [&](CNuvexDlg& dialog) {
          if (c.end != End::kByItself) fake_.clock.Advance(181000);
          // The burner ends (or not) from another thread, while the program waits for it.
          const std::string waitingLine = "STEP CloseDuringUpdate - waiting for burnPy to end";
          const size_t waitsBefore = LogCount(waitingLine);
          std::thread burner([&] {
            // Not before the program waits for it (or has killed it).
            const auto waiting = [&] {
              return c.end == End::kByItself ? LogCount(waitingLine) > waitsBefore
                                             : fake_.processes.Kills() != killsBefore;
            };
            for (int i = 0; i < 10000 && !waiting(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            if (c.end == End::kNeverAfterTheKill) {
              fake_.clock.Advance(61000);
              return;
            }
            fake_.clock.Advance(20000);
            burners_.ReleaseDue();
          });
          dialog.FollowBurnersAfterClose();
          burner.join();
        });
    const std::vector<std::string> all = LogMessages();
    EXPECT_EQ(std::vector<std::string>(all.begin() + static_cast<long>(linesBefore), all.end()), c.lines);
    EXPECT_EQ(fake_.processes.Launches().size(), launchesBefore + 1);
    // The machine is held for exactly as long as the burner lives, the window closed or not.
    EXPECT_EQ(fake_.machineHold.Held(), c.end == End::kNeverAfterTheKill ? 1 : 0);
    burners_.ReleaseDue();
  }
}

// The burner fails while the update waits to see whether the unplugged dongle
// comes back, and the window is closed before a tick has taken its result: the
// failure still reaches the log, once.
TEST_F(UpdateSupervision, AFailureNoTickHasTakenWhenTheWindowClosesIsLogged) {
  FakeUsbBus::Attach(kDongleVid, kDonglePid);
  burners_.Queue({2300, std::string("Writing"), false, 1});
  RunDialog(
      [&](CNuvexDlg& dialog) {
        StartUpdate(dialog, kDongleFile);
        Advance(2000);
        ASSERT_EQ(values_.burnerRunning.load(), 1);
        FakeUsbBus::Detach(kDongleVid, kDonglePid);
        DeviceNotice();
        Advance(1200);
        ASSERT_EQ(values_.burnerRunning.load(), 0);
        ASSERT_EQ(dialog.Page(), PGUPDATING);
        dialog.OnClose();
      },
      [&](CNuvexDlg& dialog) { dialog.FollowBurnersAfterClose(); });
  EXPECT_EQ(LogCount("UpdateFall: RunBurnerWorker - burnPy exit code 1"), 1u);
  EXPECT_EQ(FailureLines(), 1u);
}

// A device that keeps sending notices makes the dialog wait again and again; the
// time limit still fires as soon as a wait is over once it has fallen due, not
// a whole period of the limit's timer later, and the progress stays put meanwhile.
TEST_F(UpdateSupervision, NoticesFollowingEachOtherDoNotHoldTheTimeLimitBack) {
  FakeUsbBus::Attach(kDongleVid, kDonglePid);
  burners_.Queue({10 * 60 * 1000, std::string()});
  RunDialog([&](CNuvexDlg& dialog) {
    StartUpdate(dialog, kDongleFile);
    ASSERT_TRUE(AdvanceUntil([&] { return burners_.Started() == 1; }, 1000));
    Advance(170000);
    ASSERT_EQ(dialog.Page(), PGUPDATING);
    // From here on a notice every 20 ms: each device check waits 20 ms before it
    // looks, so the dialog is never out of a wait when the limit's timer ticks.
    bool failed = false;
    uint32_t waited = 0;
    for (; waited < 30000 && !failed; waited += 20) {
      dialog.OnDeviceChange();
      Advance(20);
      failed = dialog.Page() == PGMAIN;
    }
    ASSERT_TRUE(failed) << "no failure within 30 s of notices";
    EXPECT_LE(waited, 12000u) << "the limit fell due 10 s into the notices, its timer ticks once a second";
    EXPECT_EQ(LogCount("UpdateFall: OnTimer-TIMER_UPDATE > 60*3*1000ms"), 1u);
  });
}

}  // namespace
