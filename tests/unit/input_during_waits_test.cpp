// Input that comes while the dialog waits (the device check's settling, the
// removal rule's grace, the update's first pause) is held back and handled
// when the wait is over, in the order it came, as after a blocking wait.
#include "dialog_harness.h"
#include "dialog_probe.h"

namespace {

constexpr int kDongleVid = 0x3A61, kDonglePid = 0x000E;
constexpr Point kMinimize{516, 24};
constexpr Point kClose{556, 24};

class InputDuringWaits : public DialogHarness {
 protected:
  InputDuringWaits() {
    const WString skins = WString(kModuleDirectory) + u"skins\\";
    fake_.files.AddDirectory(skins);
    fake_.files.AddFile(skins + u"skin.ini",
                        "[MAINSCREENNEW]\r\nMain=bg.png\r\n"
                        "[MAIN]\r\n1=min,500,8,32,32, ,FALSE\r\n2=close,540,8,32,32, ,FALSE\r\n"
                        "3=next,400,300,140,40,Next,FALSE\r\n4=update,400,300,140,40,Update,FALSE\r\n"
                        "7=file,100,250,300,40,Choose,FALSE\r\n8=bar,100,260,301,20,,FALSE\r\n");
    fake_.files.AddFile(skins + u"bg.png", "png");
    fake_.images.AddPicture(skins + u"bg.png", Picture(600, 400));
  }

  // A dongle update whose dongle has just gone: the removal rule's 1500 ms wait runs.
  void StartRemovalWait(CNuvexDlg& dialog) {
    const int started = burners_.Started();
    OpenUpdatePageWithFile(u"C:\\Firmware\\HT40Q_6201_V1.0.5_20200101.ef");
    probe::Press(dialog, DialogControl::kUpdate);
    ASSERT_TRUE(AdvanceUntil([&] { return burners_.Started() == started + 1; }, 1000));
    FakeUsbBus::Detach(kDongleVid, kDonglePid);
    DeviceNotice();
    // The notice's settling wait is over and the removal rule's has begun.
    Advance(100);
    ASSERT_TRUE(fake_.window.TimerRunning(UiWaits::kTimerId));
    ASSERT_EQ(fake_.window.TimerPeriod(UiWaits::kTimerId), 1500u);
    // Back before the grace is over, so the update goes on.
    FakeUsbBus::Attach(kDongleVid, kDonglePid);
  }

  void Press(Point at) {
    dialog_->OnMouseDown(at, MouseButton::kLeft, false);
    dialog_->OnMouseUp(at, MouseButton::kLeft);
  }

  size_t Minimized() const {
    const auto& calls = fake_.window.Calls();
    return static_cast<size_t>(std::count(calls.begin(), calls.end(), "Minimize"));
  }
};

TEST_F(InputDuringWaits, ButtonPressesAndHelpKeyComeAfterTheWait) {
  struct Case {
    const char* what;
    std::function<void()> input;
    std::function<bool()> handled;
  };
  const Case cases[] = {
      {"Minimize", [&] { Press(kMinimize); }, [&] { return Minimized() == 1; }},
      {"Close", [&] { Press(kClose); }, [&] { return !fake_.window.InModalRun(); }},
      {"F1",
       [&] {
         dialog_->OnKey({KeyAction::kDown, Key::kF1, {}});
         dialog_->OnKey({KeyAction::kUp, Key::kF1, {}});
       },
       [&] { return helpRequests_ == 1; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakeUsbBus::Clear();
    FakeUsbBus::Attach(kDongleVid, kDonglePid);
    // The burner outlasts the wait and ends within the case, so the next case's can start.
    burners_.Queue({3000, std::string()});
    helpRequests_ = 0;
    RunDialog([&](CNuvexDlg& dialog) {
      StartRemovalWait(dialog);
      c.input();
      Advance(1200);
      EXPECT_FALSE(c.handled()) << "handled during the wait";
      ASSERT_TRUE(AdvanceUntil([&] { return !fake_.window.TimerRunning(UiWaits::kTimerId); }, 1000));
      EXPECT_TRUE(c.handled()) << "not handled after the wait";
      EXPECT_EQ(dialog.Page(), PGUPDATING);
      ASSERT_TRUE(AdvanceUntil([&] { return burners_.Blocked() == 0; }, 3000));
    });
  }
}

// What came during a wait keeps its order with the device-change checks that came too.
TEST_F(InputDuringWaits, HeldBackInputKeepsItsPlaceBehindADeviceCheck) {
  FakeUsbBus::Attach(kDongleVid, kDonglePid);
  RunDialog([&](CNuvexDlg& dialog) {
    dialog.OnDeviceChange();
    dialog.OnDeviceChange();  // held back behind the first check's settling wait
    Press(kMinimize);         // and this behind that one
    Advance(10);
    EXPECT_EQ(Minimized(), 0u);
    const uint32_t polls = devices_->PollsStarted();
    ASSERT_TRUE(AdvanceUntil([&] { return devices_->PollsStarted() == polls + 1; }, 1000));
    EXPECT_EQ(Minimized(), 0u);  // the second check's own wait runs now
    ASSERT_TRUE(AdvanceUntil([&] { return Minimized() == 1; }, 1000));
    EXPECT_EQ(devices_->PollsStarted(), polls + 2);
  });
}

}  // namespace
