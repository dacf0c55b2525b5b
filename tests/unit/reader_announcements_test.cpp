// What a screen-reader owner hears through a whole update (each page, the device
// found and lost, the progress, the result), and that nothing behind the file
// dialog or the failure box can be pressed or focused.
#include <algorithm>
#include <string>

#include "dialog_harness.h"
#include "dialog_probe.h"
#include "fake_skin.h"
#include "mainwnd/spoken_text.h"

namespace {

constexpr int kDongleVid = 0x3A61, kDonglePid = 0x000E;
const WString kDongleFile = u"C:\\Firmware\\HT40Q_6201_V1.0.5_20200101.ef";
// The file button's id in the accessible tree, used both to press it and to look up its node.
constexpr int kFileId = 4;

// Puts the extra entries straight after the [TEXT] header; 8 is the length of that header with its
// line end. The base ini must contain it in exactly this form, or the insert position would be
// wrong.
std::string IniWithPageTexts() {
  std::string ini = fake_skin::kIni;
  const std::string extra =
      "PGUPDATE_DONGLE=heading,184,64,400,64,USB Dongle,0\r\n"
      "PGUPDATE_CONNECTED=state,2,158,142,28,Connected,0\r\n"
      "PGUPDATE_DISCONNECTED=state,2,158,142,28,Disconnected,0\r\n"
      "PGUPDATE_TEXT=text,184,134,400,30,Installed firmware:,0\r\n"
      "PGUPDATING_UPDATING=heading,184,64,400,64,Updating...,0\r\n"
      "PGUPDATING_TEXT1=text,184,134,400,30,Do not unplug the dongle,0\r\n"
      "PGUPDATING_TEXT2=text,184,166,400,30,or switch the headset off.,0\r\n"
      "PGSUCCESS_SUCCESS=heading,184,64,400,64,Complete,0\r\n"
      "PGMAIN_TEXT2=main,32,110,540,32,1. Plug the dongle into your PC.,0\r\n"
      "BOTTOM=footer,20,366,560,28,Copyright,0\r\n";
  return ini.insert(ini.find("[TEXT]\r\n") + 8, extra);
}

class ReaderAnnouncements : public DialogHarness {
 protected:
  // Moves the module directory to the fake skin's folder and places the presence library, the
  // pictures and the ini there. This has to be done before RunDialog, as the dialog reads them
  // from that directory.
  ReaderAnnouncements() {
    values_.moduleDirectory = fake_skin::kModule;
    fake_.libraries.AddLibrary(fake_skin::kModule + u"CheckPidVid.DLL",
                               {{"CheckUsbPidVid", reinterpret_cast<void*>(&FakeUsbBus::CheckUsbPidVid)}});
    fake_skin::AddPictures(fake_);
    fake_.files.AddFile(fake_skin::kSkins + u"skin.ini", IniWithPageTexts());
  }

  // A device notice, the settling wait and the poll that follows it.
  void Notice() {
    dialog_->OnDeviceChange();
    Advance(60);
    Settle();
  }

  // What was spoken since the last call.
  std::vector<std::string> Heard() {
    // Reading empties the list, so a call whose result is ignored serves to discard what was said
    // so far.
    std::vector<std::string> heard;
    for (const WString& text : fake_.window.Announcements()) heard.push_back(Utf16ToUtf8(text));
    fake_.window.Announcements().clear();
    return heard;
  }
  static bool HeardLine(const std::vector<std::string>& heard, const std::string& line) {
    return std::find(heard.begin(), heard.end(), line) != heard.end();
  }
  // Describes the dialog afresh and returns null for an unknown id. The pointer leads into tree_,
  // so it holds only until the next call.
  const AccessibleNode* Node(int id) {
    tree_ = dialog_->DescribeAccessible();
    const auto found = std::find_if(tree_.begin(), tree_.end(), [id](const AccessibleNode& n) { return n.id == id; });
    return found == tree_.end() ? nullptr : &*found;
  }

  AccessibleTree tree_;
};

// A line without closing punctuation gets a full stop, unless the next one goes on with a small
// letter: "the dongle" and "or switch" are joined by a space. A colon counts as punctuation, so
// the version follows it directly. Blank lines are skipped, spaces and line ends are trimmed, and
// blank input gives an empty string.
TEST(SpokenText, LinesAreJoinedIntoSentences) {
  const struct {
    std::vector<WString> lines;
    const char* spoken;
  } cases[] = {
      {{u"USB Dongle", u"Connected", u"Installed firmware:", u"v1.0.5.2"},
       "USB Dongle. Connected. Installed firmware: v1.0.5.2."},
      {{u"Updating...", u"Do not unplug the dongle", u"or switch the headset off."},
       "Updating... Do not unplug the dongle or switch the headset off."},
      {{u"Welcome!", u"", u"  1. Plug the dongle in. \r\n", u"Press F1 for help."},
       "Welcome! 1. Plug the dongle in. Press F1 for help."},
      {{u"Complete"}, "Complete."},
      {{u"", u" "}, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Utf16ToUtf8(JoinForSpeech(c.lines)), c.spoken);
}

TEST_F(ReaderAnnouncements, AWholeDongleUpdateIsHeardFromTheDeviceToTheResult) {
  burners_.Queue({1000, std::string("Done\r\n")});
  RunDialog([&](CNuvexDlg& dialog) {
    EXPECT_EQ(Heard(), (std::vector<std::string>{"Welcome! 1. Plug the dongle into your PC."}));
    FakeUsbBus::Attach(kDongleVid, kDonglePid);
    Notice();
    EXPECT_EQ(Heard(), (std::vector<std::string>{"USB Dongle. Connected. Installed firmware: v0.0.0.0."}));
    // Further notices for the same device tell nothing new.
    Notice();
    EXPECT_TRUE(Heard().empty());

    probe::Press(dialog, DialogControl::kNext);
    EXPECT_EQ(Heard(), (std::vector<std::string>{"USB Dongle. Connected. Installed firmware: v0.0.0.0."}));
    fake_.files.AddFile(kDongleFile, "firmware");
    fake_.window.FileDialogAnswers().push_back(kDongleFile);
    probe::Press(dialog, DialogControl::kFile);

    probe::Press(dialog, DialogControl::kUpdate);
    EXPECT_EQ(Heard(), (std::vector<std::string>{"Updating... Do not unplug the dongle or switch the headset off."}));
    ASSERT_TRUE(AdvanceUntil([&] { return dialog.Page() == PGSUCCESS; }, 20000));
    const std::vector<std::string> heard = Heard();
    // A tenth every half second is faster than a reader says "20%": every other
    // one is told, none twice, and the last ones give way to the result, which
    // names the version it shows.
    const std::vector<std::string> expected{"10%", "30%", "50%",
                                            "70%", "90%", "Complete. Installed. Installed firmware: V1.0.5."};
    EXPECT_EQ(heard, expected);
  });
}

TEST_F(ReaderAnnouncements, ADeviceLostAndFoundIsToldOnceEach) {
  FakeUsbBus::Attach(kDongleVid, kDonglePid);
  RunDialog([&](CNuvexDlg& dialog) {
    Heard();
    probe::Press(dialog, DialogControl::kNext);
    Heard();
    FakeUsbBus::Detach(kDongleVid, kDonglePid);
    Notice();
    EXPECT_EQ(Heard(), (std::vector<std::string>{"USB Dongle. Disconnected."}));
    FakeUsbBus::Attach(kDongleVid, kDonglePid);
    Notice();
    EXPECT_EQ(Heard(), (std::vector<std::string>{"USB Dongle. Connected. Installed firmware: v0.0.0.0."}));

    probe::Press(dialog, DialogControl::kBack);
    Settle();
    // The main page starts over, and the device the new poll finds is told again.
    const std::vector<std::string> heard = Heard();
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[1], "USB Dongle. Connected. Installed firmware: v0.0.0.0.");
    FakeUsbBus::Detach(kDongleVid, kDonglePid);
    Notice();
    EXPECT_EQ(Heard(), (std::vector<std::string>{"USB Dongle. Disconnected."}));
  });
}

TEST_F(ReaderAnnouncements, NothingBehindTheFileDialogCanBePressedOrFocused) {
  FakeUsbBus::Attach(kDongleVid, kDonglePid);
  RunDialog([&](CNuvexDlg& dialog) {
    probe::Press(dialog, DialogControl::kNext);
    auto& notices = fake_.window.AccessibleNotices();
    bool checked = false;
    fake_.window.WhileSystemDialogOpen([&] {
      if (checked) return;
      checked = true;
      for (const AccessibleNode& node : dialog.DescribeAccessible()) {
        if (node.role == AccessibleRole::kButton) {
          EXPECT_FALSE(node.enabled || node.focusable || node.focused) << Utf16ToUtf8(node.name);
        }
      }
      // A reader's press on the file button, Back or Close, and a focus move.
      for (const int id : {kFileId, 5, 2}) dialog.OnAccessibleInvoke(id);
      dialog.OnAccessibleFocus(5);
      notices.clear();
    });
    probe::Press(dialog, DialogControl::kFile);
    Advance(50);
    EXPECT_TRUE(checked);
    EXPECT_EQ(fake_.window.FileDialogs().size(), 1u);
    EXPECT_EQ(dialog.Page(), PGUPDATE);
    EXPECT_TRUE(fake_.window.InModalRun());
    // Afterwards the file button has the focus again, and readers are told so.
    const AccessibleNode* file = Node(kFileId);
    ASSERT_NE(file, nullptr);
    EXPECT_TRUE(file->enabled && file->focused);
    const bool told = std::any_of(notices.begin(), notices.end(), [](const auto& n) {
      return n.change == AccessibleChange::kFocus && n.id == kFileId;
    });
    EXPECT_TRUE(told);
  });
}

TEST_F(ReaderAnnouncements, AFailureIsToldBeforeItsBoxAndTheMainPageAfterIt) {
  FakeUsbBus::Attach(kDongleVid, kDonglePid);
  burners_.Queue({100, std::string("Error\r\n")});
  RunDialog([&](CNuvexDlg& dialog) {
    OpenUpdatePageWithFile(kDongleFile);
    int pressesTried = 0;
    fake_.window.WhileSystemDialogOpen([&] {
      for (const AccessibleNode& node : dialog.DescribeAccessible()) {
        if (node.role != AccessibleRole::kButton) continue;
        EXPECT_FALSE(node.enabled) << Utf16ToUtf8(node.name);
        dialog.OnAccessibleInvoke(node.id);
        ++pressesTried;
      }
    });
    probe::Press(dialog, DialogControl::kUpdate);
    Heard();
    ASSERT_TRUE(AdvanceUntil([&] { return !fake_.window.Messages().empty(); }, 20000));
    EXPECT_GT(pressesTried, 0);
    // Close was among the presses: the dialog still runs, on the main page.
    EXPECT_TRUE(fake_.window.InModalRun());
    EXPECT_EQ(dialog.Page(), PGMAIN);
    Settle();
    const std::vector<std::string> heard = Heard();
    ASSERT_GE(heard.size(), 2u);
    // Heard even where the box never gets the focus (another window has it).
    EXPECT_EQ(heard[0],
              "Update Fail. The burner reported an error. Details: C:\\LOG\\Corvane HT40Q Xbox Headset "
              "Updater_Config.log.");
    EXPECT_EQ(heard[1], "Welcome! 1. Plug the dongle into your PC.");
    EXPECT_TRUE(HeardLine(heard, "USB Dongle. Connected. Installed firmware: v0.0.0.0."));
    EXPECT_TRUE(probe::IsEnabled(dialog, DialogControl::kNext));
  });
}

TEST_F(ReaderAnnouncements, AReaderThatComesLateHearsThePageAsItIsNow) {
  FakeUsbBus::Attach(kDongleVid, kDonglePid);
  RunDialog([&](CNuvexDlg& dialog) {
    probe::Press(dialog, DialogControl::kNext);
    Heard();
    dialog.OnReaderArrived();
    EXPECT_EQ(Heard(), (std::vector<std::string>{"USB Dongle. Connected. Installed firmware: v0.0.0.0."}));
  });
}

TEST_F(ReaderAnnouncements, LosingActivationMovesNoReadersFocus) {
  FakeUsbBus::Attach(kDongleVid, kDonglePid);
  RunDialog([&](CNuvexDlg& dialog) {
    auto& notices = fake_.window.AccessibleNotices();
    notices.clear();
    // The fake's state is set before the dialog gets the message, so both agree if the dialog asks
    // the window whether it is active.
    fake_.window.SetActive(false);
    dialog.OnActivate(false);
    EXPECT_TRUE(std::none_of(notices.begin(), notices.end(),
                             [](const auto& n) { return n.change == AccessibleChange::kFocus; }));
    fake_.window.SetActive(true);
    dialog.OnActivate(true);
    // Stops the test here if the list is empty, since back() on an empty list is undefined.
    ASSERT_FALSE(notices.empty());
    EXPECT_EQ(notices.back().change, AccessibleChange::kFocus);
    // Getting the activation back must end with a focus notice for the control with id 3, so a
    // reader learns where the focus is.
    EXPECT_EQ(notices.back().id, 3);
  });
}

// Until a reader asks for the window, nothing is composed or said for readers;
// the first that asks hears the page as it is then, and what follows as usual.
TEST_F(ReaderAnnouncements, NothingIsToldUntilAReaderAsksAndThenThePageAsItIsNow) {
  fake_.window.SetReadersListening(false);
  FakeUsbBus::Attach(kDongleVid, kDonglePid);
  RunDialog([&](CNuvexDlg& dialog) {
    FakeUsbBus::Detach(kDongleVid, kDonglePid);
    Notice();
    EXPECT_TRUE(Heard().empty());

    fake_.window.SetReadersListening(true);
    dialog.OnReaderArrived();
    EXPECT_EQ(Heard(), (std::vector<std::string>{"Welcome! 1. Plug the dongle into your PC."}));
    FakeUsbBus::Attach(kDongleVid, kDonglePid);
    Notice();
    EXPECT_EQ(Heard(), (std::vector<std::string>{"USB Dongle. Connected. Installed firmware: v0.0.0.0."}));
  });
}

}  // namespace
