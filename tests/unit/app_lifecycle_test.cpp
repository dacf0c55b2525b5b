#include <gtest/gtest.h>

#include "app/nuvex_app.h"
#include "log_messages.h"
#include "mainwnd/page_model.h"
#include "platform/fake/platform.h"

namespace {

// The skins folder beside the fake's executable, without a skin in it.
const WString kInstalledSkins = u"C:\\Program Files\\Updater\\skins";

void CloseWhenShown(FakeWindowHost& window, WindowEvents& events) {
  EXPECT_TRUE(window.InModalRun());
  events.OnClose();
}

TEST(Application, NormalRunWritesTheFourStepsInOrderAndReleasesTheLock) {
  FakePlatform fake;
  fake.files.SetModulePath(u"C:\\A\\B\\updater.exe");
  // An install whose skins folder holds no skin.
  fake.files.AddDirectory(u"C:\\A\\B\\skins");
  bool lockHeldDuringRun = false;
  fake.window.SetModalScript([&](FakeWindowHost& window, WindowEvents& events) {
    lockHeldDuringRun = fake.lockRegistry->Held(u"Corvane HT40Q Xbox Headset Updater_Config");
    EXPECT_TRUE(fake.text.Started());
    CloseWhenShown(window, events);
  });

  EXPECT_EQ(RunUpdater(fake.platform), 0);
  // The first device poll's worker hands its result over; wait for it before the fakes go.
  ASSERT_TRUE(fake.window.DrainAfterWorkerPosts(1));

  EXPECT_TRUE(lockHeldDuringRun);
  EXPECT_FALSE(fake.lockRegistry->Held(u"Corvane HT40Q Xbox Headset Updater_Config"));
  EXPECT_FALSE(fake.text.Started());
  // The four steps, and between them the skin load's line: this install has no skin.
  EXPECT_EQ(LogMessages(fake.files),
            (std::vector<std::string>{"STEP CreateDlg", "LoadSkin: cannot read C:\\A\\B\\skins\\skin.ini",
                                      "STEP CreateDlg -End", "Instance End", "STEP-ExitInstance()-End"}));
  EXPECT_EQ(fake.files.CurrentDirectory(), u"C:\\A\\B");
  EXPECT_EQ(fake.window.Caption(), u"Corvane HT40Q Xbox Headset Updater_Config");
}

TEST(Application, SecondCopyShowsNothingAndWritesOneLine) {
  auto locks = std::make_shared<FakeLockRegistry>();
  FakePlatform first(locks);
  FakePlatform second(locks);
  first.files.AddDirectory(kInstalledSkins);
  first.window.SetModalScript([&](FakeWindowHost& window, WindowEvents& events) {
    EXPECT_EQ(RunUpdater(second.platform), 0);
    EXPECT_TRUE(window.InModalRun());
    events.OnClose();
  });
  RunUpdater(first.platform);
  ASSERT_TRUE(first.window.DrainAfterWorkerPosts(1));

  EXPECT_TRUE(second.window.Calls().empty());
  EXPECT_FALSE(second.text.Started());
  EXPECT_EQ(LogMessages(second.files), std::vector<std::string>{"STEP-ExitInstance()-End"});
  EXPECT_EQ(LogMessages(first.files).size(), 5u);  // the four steps and the missing skin

  // Once the first copy has ended, a new copy runs normally.
  FakePlatform third(locks);
  third.files.AddDirectory(kInstalledSkins);
  third.window.SetModalScript(CloseWhenShown);
  RunUpdater(third.platform);
  ASSERT_TRUE(third.window.DrainAfterWorkerPosts(1));
  EXPECT_EQ(LogMessages(third.files).size(), 5u);
}

// A copy whose window was closed in the middle of a flash runs on, unseen, until
// its burner ends: a copy started then says why nothing opens, and nothing more.
TEST(Application, SecondCopyWhileABurnerStillWritesSaysWhyNothingOpens) {
  auto locks = std::make_shared<FakeLockRegistry>();
  FakePlatform first(locks);
  FakePlatform second(locks);
  first.files.AddDirectory(kInstalledSkins);
  second.processes.SetOtherCopysBurnerRuns(true);
  first.window.SetModalScript([&](FakeWindowHost&, WindowEvents& events) {
    EXPECT_EQ(RunUpdater(second.platform), 0);
    events.OnClose();
  });
  RunUpdater(first.platform);
  ASSERT_TRUE(first.window.DrainAfterWorkerPosts(1));

  ASSERT_EQ(second.window.Messages().size(), 1u);
  const auto& box = second.window.Messages().front();
  EXPECT_EQ(box.text, u"An update is still being written to the device. The updater closes by itself when it ends.");
  EXPECT_EQ(box.caption, u"Corvane HT40Q Updater");
  EXPECT_EQ(box.icon, MessageIcon::kInformation);
  EXPECT_FALSE(second.window.InModalRun());
  EXPECT_FALSE(second.text.Started());
  EXPECT_EQ(LogMessages(second.files), std::vector<std::string>{"STEP-ExitInstance()-End"});

  // The first copy itself, with a burner running, opens as usual.
  FakePlatform third(locks);
  third.files.AddDirectory(kInstalledSkins);
  third.processes.SetOtherCopysBurnerRuns(true);
  bool opened = false;
  third.window.SetModalScript([&](FakeWindowHost& window, WindowEvents& events) {
    opened = true;
    CloseWhenShown(window, events);
  });
  RunUpdater(third.platform);
  ASSERT_TRUE(third.window.DrainAfterWorkerPosts(1));
  EXPECT_TRUE(opened);
  EXPECT_TRUE(third.window.Messages().empty());
}

TEST(Application, WithoutAnyPlaceForTheLockTheProgramRunsAndSaysSoOnce) {
  FakePlatform fake;
  fake.files.AddDirectory(kInstalledSkins);
  fake.lockRegistry->BreakDown();
  bool shown = false;
  fake.window.SetModalScript([&](FakeWindowHost& window, WindowEvents& events) {
    shown = true;
    CloseWhenShown(window, events);
  });
  EXPECT_EQ(RunUpdater(fake.platform), 0);
  ASSERT_TRUE(fake.window.DrainAfterWorkerPosts(1));
  EXPECT_TRUE(shown);
  EXPECT_EQ(LogMessages(fake.files),
            (std::vector<std::string>{"STEP InstanceLock: a single copy could not be ensured", "STEP CreateDlg",
                                      "LoadSkin: cannot read C:\\Program Files\\Updater\\skins\\skin.ini",
                                      "STEP CreateDlg -End", "Instance End", "STEP-ExitInstance()-End"}));
}

TEST(Application, HelpKeyOpensTheDocumentBesideTheExecutableOnlyWithoutModifiers) {
  const struct {
    Modifiers modifiers;
    bool opens;
  } cases[] = {
      {{false, false, false}, true},
      {{true, false, false}, false},
      {{false, true, false}, false},
      {{false, false, true}, false},
  };
  for (const auto& c : cases) {
    FakePlatform fake;
    fake.files.SetModulePath(u"C:\\A\\B\\updater.exe");
    fake.window.SetModalScript([&](FakeWindowHost&, WindowEvents& events) {
      events.OnKey({KeyAction::kDown, Key::kF1, c.modifiers});
      events.OnClose();
    });
    RunUpdater(fake.platform);
    ASSERT_TRUE(fake.window.DrainAfterWorkerPosts(1));
    if (c.opens) {
      ASSERT_EQ(fake.shell.Opened().size(), 1u);
      // ModuleDirectory already ends in the separator; the doubled one is kept as the system accepts it.
      EXPECT_EQ(fake.shell.Opened()[0], u"C:\\A\\B\\\\Help\\Help.pdf");
    } else {
      EXPECT_TRUE(fake.shell.Opened().empty());
    }
  }
}

}  // namespace
