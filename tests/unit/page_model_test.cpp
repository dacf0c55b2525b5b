#include <gtest/gtest.h>

#include "base/process_values.h"
#include "dialog_harness.h"
#include "dialog_probe.h"
#include "mainwnd/nuvex_dlg.h"
#include "platform/fake/platform.h"

namespace {

// Runs the dialog modally on the fake and hands the test the live dialog.
class DialogTest : public ::testing::Test {
 protected:
  // An install whose skins folder (beside an empty module directory) holds no skin.
  DialogTest() { fake_.files.AddDirectory(u"skins"); }

  void RunWith(const std::function<void(CNuvexDlg&)>& body) {
    DiagnosticLog log(fake_.clock, fake_.files, fake_.codepage);
    DeviceWatch devices(fake_.platform, values_.moduleDirectory, log);
    CNuvexDlg dialog(fake_.platform, values_, log, devices, [this] { ++helpRequests_; });
    const int postsBefore = fake_.window.WorkerPostedTotal();
    fake_.window.SetModalScript([&](FakeWindowHost&, WindowEvents&) { body(dialog); });
    result_ = dialog.DoModal();
    ASSERT_TRUE(fake_.window.DrainAfterWorkerPosts(postsBefore + static_cast<int>(devices.PollsStarted())));
  }

  FakePlatform fake_;
  ProcessValues values_;
  int helpRequests_ = 0;
  int result_ = 0;
};

struct Visibility {
  bool next, update, back, file, done, progress;
};

Visibility VisibleControls(CNuvexDlg& dialog) {
  return {probe::IsShown(dialog, DialogControl::kNext), probe::IsShown(dialog, DialogControl::kUpdate),
          probe::IsShown(dialog, DialogControl::kBack), probe::IsShown(dialog, DialogControl::kFile),
          probe::IsShown(dialog, DialogControl::kDone), probe::IsShown(dialog, DialogControl::kProgress)};
}

TEST_F(DialogTest, StartsOnTheMainPageWithOnlyItsControlsShown) {
  RunWith([&](CNuvexDlg& dialog) {
    EXPECT_EQ(dialog.Page(), PGMAIN);
    const Visibility v = VisibleControls(dialog);
    EXPECT_TRUE(v.next);
    EXPECT_FALSE(v.update || v.back || v.file || v.done || v.progress);
    EXPECT_TRUE(probe::IsShown(dialog, DialogControl::kMinimize) && probe::IsShown(dialog, DialogControl::kClose));
  });
  EXPECT_EQ(values_.currentUpdateType, NODEVICE);
}

using PageControls = DialogHarness;

TEST_F(PageControls, ShowPageControlsShowsEachPagesControls) {
  FakeUsbBus::Attach(0x3A61, 0x000E);
  RunDialog([&](CNuvexDlg& dialog) {
    // The main page's Next leads to the update page.
    fake_.window.Invalidated().clear();
    probe::Press(dialog, DialogControl::kNext);
    ASSERT_EQ(dialog.Page(), PGUPDATE);
    const Visibility v = VisibleControls(dialog);
    EXPECT_TRUE(v.update && v.back && v.file);
    EXPECT_FALSE(v.next || v.done || v.progress);
    EXPECT_TRUE(probe::IsShown(dialog, DialogControl::kMinimize) && probe::IsShown(dialog, DialogControl::kClose));
    EXPECT_FALSE(fake_.window.Invalidated().empty());
  });
}

// Without a device Next is disabled and refuses a press; what it runs, the
// update page's entry, keeps the main page then too.
TEST_F(DialogTest, NextWithNoDeviceStaysOnTheMainPage) {
  RunWith([&](CNuvexDlg& dialog) {
    EXPECT_FALSE(probe::IsEnabled(dialog, DialogControl::kNext));
    probe::Press(dialog, DialogControl::kNext);
    EXPECT_EQ(dialog.Page(), PGMAIN);
    EXPECT_FALSE(dialog.HasChosenFile());
    EXPECT_TRUE(probe::IsShown(dialog, DialogControl::kNext));
    dialog.EnterUpdatePage();
    EXPECT_EQ(dialog.Page(), PGMAIN);
    EXPECT_EQ(dialog.ChosenFile(), u"Click here to select update file");
  });
}

TEST_F(DialogTest, HasChosenFileOnlyForARealPath) {
  RunWith([&](CNuvexDlg& dialog) {
    EXPECT_FALSE(dialog.HasChosenFile());  // "" at first
    dialog.EnterUpdatePage();
    EXPECT_FALSE(dialog.HasChosenFile());  // the prompt
  });
}

using ChosenFile = DialogHarness;

// Entering the update page again (the other kind plugged in) forgets a file
// chosen for the page before; without a device the main page stays.
TEST_F(ChosenFile, EnterUpdatePageResetsTheFileChoiceWithAndWithoutADevice) {
  const struct {
    int pid;  // 0: no device
    const char16_t* file;
    PageId expectedPage;
  } cases[] = {{0x000E, u"C:\\Firmware\\HT40Q_6201_V1.0.5_20200101.ef", PGUPDATE},
               {0x000D, u"C:\\Firmware\\HT40Q_6202_V1.0.5_20200101.ff", PGUPDATE},
               {0, nullptr, PGMAIN}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pid);
    FakeUsbBus::Clear();
    if (c.pid != 0) FakeUsbBus::Attach(0x3A61, c.pid);
    RunDialog([&](CNuvexDlg& dialog) {
      if (c.file != nullptr) {
        OpenUpdatePageWithFile(c.file);
        ASSERT_TRUE(probe::IsEnabled(dialog, DialogControl::kUpdate));
      }
      dialog.EnterUpdatePage();
      EXPECT_EQ(dialog.Page(), c.expectedPage);
      EXPECT_EQ(dialog.ChosenFile(), u"Click here to select update file");
      // The file button shows it where it is shown: on the update page.
      if (c.expectedPage == PGUPDATE) {
        EXPECT_EQ(probe::CaptionOf(dialog, DialogControl::kFile), u"Click here to select update file");
      }
      EXPECT_FALSE(probe::IsEnabled(dialog, DialogControl::kUpdate));
    });
  }
}

TEST_F(ChosenFile, AnAcceptedFileCountsAndTheRefusalOrThePromptDoNot) {
  FakeUsbBus::Attach(0x3A61, 0x000E);
  RunDialog([&](CNuvexDlg& dialog) {
    probe::Press(dialog, DialogControl::kNext);
    ASSERT_EQ(dialog.Page(), PGUPDATE);
    const struct {
      WString answer;
      bool chosen;
    } cases[] = {
        {u"C:\\Firmware\\HT40Q_6201_V1.0.5_20200101.ef", true},
        {u"C:\\Firmware\\Headset_firmware.ef", false},  // refused: the refusal text stands in
        {u"C:\\Firmware\\HT40Q_6201_V1.0.6_20200101.ef", true},
        {u"", false},  // cancelled
    };
    for (const auto& c : cases) {
      fake_.window.FileDialogAnswers().push_back(c.answer);
      probe::Press(dialog, DialogControl::kFile);
      EXPECT_EQ(dialog.HasChosenFile(), c.chosen) << Utf16ToUtf8(c.answer);
      EXPECT_EQ(probe::IsEnabled(dialog, DialogControl::kUpdate), c.chosen) << Utf16ToUtf8(c.answer);
      if (c.chosen) {
        EXPECT_EQ(dialog.ChosenFile(), c.answer);
      }
    }
  });
}

TEST_F(DialogTest, SliderPositionMessageTakesOnlyTheProgressBarsProposal) {
  values_.currentUpdateType = DevDongle;
  RunWith([&](CNuvexDlg& dialog) {
    // The bar is read where it shows: on the updating page.
    dialog.BeginUpdate();
    const auto position = [&] { return probe::ProgressOf(dialog).value_or(probe::Progress{-1, -1}).value; };
    fake_.window.Invalidated().clear();
    EXPECT_EQ(dialog.OnSliderPositionMessage(7, 10002), 1);
    EXPECT_EQ(position(), 0);
    EXPECT_TRUE(fake_.window.Invalidated().empty());

    EXPECT_EQ(dialog.OnSliderPositionMessage(7, 10001), 1);
    EXPECT_EQ(position(), 7);
    EXPECT_EQ(fake_.window.Invalidated().size(), 1u);

    // The same value again repaints nothing.
    EXPECT_EQ(dialog.OnSliderPositionMessage(7, 10001), 1);
    EXPECT_EQ(fake_.window.Invalidated().size(), 1u);
  });
}

TEST_F(DialogTest, CloseButtonAndSystemCloseEndTheRunWithCancel) {
  RunWith([&](CNuvexDlg& dialog) { probe::Press(dialog, DialogControl::kClose); });
  EXPECT_EQ(result_, 2);
  RunWith([&](CNuvexDlg& dialog) { dialog.OnClose(); });
  EXPECT_EQ(result_, 2);
}

TEST_F(DialogTest, MinimizeButtonMinimisesAndMessage4000Restores) {
  RunWith([&](CNuvexDlg& dialog) {
    probe::Press(dialog, DialogControl::kMinimize);
    EXPECT_TRUE(fake_.window.IsMinimized());
    dialog.OnRestoreRequest();
    EXPECT_FALSE(fake_.window.IsMinimized());
  });
}

TEST_F(DialogTest, EscapeAndReturnDoNothing) {
  RunWith([&](CNuvexDlg& dialog) {
    for (KeyAction action : {KeyAction::kDown, KeyAction::kChar, KeyAction::kUp}) {
      dialog.OnKey({action, Key::kEscape, {}});
      dialog.OnKey({action, Key::kReturn, {}});
    }
    // Checked inside the body, because the modal run ends by itself once the body returns.
    EXPECT_TRUE(fake_.window.InModalRun());
  });
  // Nobody asked the dialog to close, so the result is -1 and not the 2 of a cancel.
  EXPECT_EQ(result_, -1);
  EXPECT_EQ(helpRequests_, 0);
}

// The strip spans the window's whole width, whatever the skin makes it.
TEST_F(DialogTest, OnlyPressesInTheTopStripMoveTheWindow) {
  const struct {
    int x;  // from the left edge, or, when negative, that far from the right edge
    int y;
    MouseButton button;
    bool moves;
  } cases[] = {
      {10, 0, MouseButton::kLeft, true}, {10, 47, MouseButton::kLeft, true},  {10, 48, MouseButton::kLeft, false},
      {-1, 5, MouseButton::kLeft, true}, {-1, 48, MouseButton::kLeft, false}, {10, 5, MouseButton::kRight, false},
  };
  for (const auto& c : cases) {
    FakePlatform fake;
    ProcessValues values;
    DiagnosticLog log(fake.clock, fake.files, fake.codepage);
    DeviceWatch devices(fake.platform, values.moduleDirectory, log);
    CNuvexDlg dialog(fake.platform, values, log, devices, [] {});
    int width = 0;
    fake.window.SetModalScript([&](FakeWindowHost& window, WindowEvents& events) {
      width = window.ClientRect().Width();
      events.OnMouseDown(Point{c.x < 0 ? width + c.x : c.x, c.y}, c.button, false);
    });
    dialog.DoModal();
    ASSERT_TRUE(fake.window.DrainAfterWorkerPosts(static_cast<int>(devices.PollsStarted())));
    ASSERT_GT(width, 100);
    const auto& calls = fake.window.Calls();
    const bool moved = std::find(calls.begin(), calls.end(), "BeginSystemMove") != calls.end();
    EXPECT_EQ(moved, c.moves) << c.x << "," << c.y;
  }
}

}  // namespace
