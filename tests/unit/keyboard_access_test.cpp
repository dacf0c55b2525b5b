// The main dialog without a mouse: a whole update by Tab and Space, the focus on
// each page change, the focus outline, and what assistive technology is told
// (the nodes of each page and the notices of change).
#include <algorithm>
#include <string>

#include "controls/focus_cue.h"
#include "dialog_harness.h"
#include "dialog_probe.h"
#include "fake_skin.h"
#include "pictures.h"

namespace {

constexpr int kDongleVid = 0x3A61, kDonglePid = 0x000E;
const WString kDongleFile = u"C:\\Firmware\\HT40Q_6201_V1.0.5_20200101.ef";
// Controls are nodes 1 to 8 in the order the dialog creates them: the tab order.
constexpr int kMinimizeId = 1, kCloseId = 2, kNextId = 3, kFileId = 4, kBackId = 5, kUpdateId = 6, kDoneId = 7,
              kProgressId = 8;

std::string IniWithTexts() {
  std::string ini = fake_skin::kIni;
  const std::string extra =
      "PGUPDATE_CONNECTED=state,2,158,142,28,Connected,0\r\n"
      "PGUPDATE_DISCONNECTED=state,2,158,142,28,Disconnected,0\r\n"
      "PGUPDATE_TEXT=text,184,134,400,30,Installed\\r\\nfirmware:,0\r\n"
      "PGMAIN_TEXT2=main,32,110,540,32,,0\r\n";
  return ini.insert(ini.find("[TEXT]\r\n") + 8, extra);
}

class KeyboardAccess : public DialogHarness {
 protected:
  KeyboardAccess() {
    values_.moduleDirectory = fake_skin::kModule;
    fake_.libraries.AddLibrary(fake_skin::kModule + u"CheckPidVid.DLL",
                               {{"CheckUsbPidVid", reinterpret_cast<void*>(&FakeUsbBus::CheckUsbPidVid)}});
    fake_skin::AddPictures(fake_);
    fake_.files.AddFile(fake_skin::kSkins + u"skin.ini", IniWithTexts());
  }

  void Key(Key key, Modifiers modifiers = {}) {
    dialog_->OnKey({KeyAction::kDown, key, modifiers});
    dialog_->OnKey({KeyAction::kUp, key, modifiers});
  }
  void Tab(int times = 1) {
    for (int i = 0; i < times; ++i) Key(Key::kTab);
  }
  void ShiftTab(int times = 1) {
    for (int i = 0; i < times; ++i) Key(Key::kTab, Modifiers{true, false, false});
  }

  AccessibleTree Tree() { return dialog_->DescribeAccessible(); }
  const AccessibleNode* Node(const AccessibleTree& tree, int id) {
    const auto found = std::find_if(tree.begin(), tree.end(), [id](const AccessibleNode& n) { return n.id == id; });
    return found == tree.end() ? nullptr : &*found;
  }
  std::vector<std::string> Names(const AccessibleTree& tree, AccessibleRole role) {
    std::vector<std::string> names;
    for (const AccessibleNode& node : tree)
      if (node.role == role) names.push_back(Utf16ToUtf8(node.name));
    return names;
  }
  int Focused(const AccessibleTree& tree) {
    int focused = 0;
    for (const AccessibleNode& node : tree)
      if (node.focused) focused = focused == 0 ? node.id : -1;
    return focused;
  }
  size_t Notices(AccessibleChange change, int id) {
    const auto& notices = fake_.window.AccessibleNotices();
    return static_cast<size_t>(
        std::count_if(notices.begin(), notices.end(), [&](const auto& n) { return n.change == change && n.id == id; }));
  }
};

TEST_F(KeyboardAccess, AWholeDongleUpdateByTabAndSpaceAlone) {
  FakeUsbBus::Attach(kDongleVid, kDonglePid);
  burners_.Queue({1000, std::string("Done\r\n")});
  RunDialog([&](CNuvexDlg& dialog) {
    ASSERT_TRUE(probe::IsEnabled(dialog, DialogControl::kNext));
    // The poll that found the dongle gave Next the focus.
    EXPECT_EQ(Focused(Tree()), kNextId);
    Key(Key::kSpace);
    ASSERT_EQ(dialog.Page(), PGUPDATE);
    // Update cannot take the focus yet: the file button, first on the page, has it.
    EXPECT_EQ(Focused(Tree()), kFileId);
    fake_.files.AddFile(kDongleFile, "firmware");
    fake_.window.FileDialogAnswers().push_back(kDongleFile);
    Key(Key::kSpace);
    ASSERT_EQ(fake_.window.FileDialogs().size(), 1u);
    ASSERT_TRUE(probe::IsEnabled(dialog, DialogControl::kUpdate));
    // The page's order as drawn: the file button, Back, Update.
    Tab(2);
    EXPECT_EQ(Focused(Tree()), kUpdateId);
    Key(Key::kSpace);
    ASSERT_EQ(dialog.Page(), PGUPDATING);
    // Nothing on the page can take the focus; Minimize holds it, and the
    // progress bar is no tab stop: Tab visits the window's buttons only.
    EXPECT_EQ(Focused(Tree()), kMinimizeId);
    Tab();
    EXPECT_EQ(Focused(Tree()), kCloseId);
    Tab();
    EXPECT_EQ(Focused(Tree()), kMinimizeId);
    ASSERT_TRUE(AdvanceUntil([&] { return dialog.Page() == PGSUCCESS; }, 20000));
    // The success page's Done takes the focus by itself.
    EXPECT_EQ(Focused(Tree()), kDoneId);
    Key(Key::kSpace);
    EXPECT_EQ(dialog.Page(), PGMAIN);
    Settle();
    EXPECT_TRUE(probe::IsEnabled(dialog, DialogControl::kNext));
    EXPECT_EQ(Focused(Tree()), kNextId);
  });
  EXPECT_EQ(burners_.Started(), 1);
}

TEST_F(KeyboardAccess, AfterEachPageChangeTheFocusIsOnAVisibleControl) {
  FakeUsbBus::Attach(kDongleVid, kDonglePid);
  burners_.Queue({100, std::string("Done\r\n")});
  RunDialog([&](CNuvexDlg& dialog) {
    EXPECT_EQ(Focused(Tree()), kNextId);
    OpenUpdatePageWithFile(kDongleFile);
    EXPECT_EQ(Focused(Tree()), kFileId);
    probe::Press(dialog, DialogControl::kUpdate);
    // The updating page has nothing to press: Minimize holds the focus.
    EXPECT_EQ(Focused(Tree()), kMinimizeId);
    ASSERT_TRUE(AdvanceUntil([&] { return dialog.Page() == PGSUCCESS; }, 20000));
    EXPECT_EQ(Focused(Tree()), kDoneId);

    // Back on the main page Next waits for the poll; the focus waits on Minimize
    // and goes to Next once the poll enables it.
    probe::Press(dialog, DialogControl::kDone);
    EXPECT_EQ(Focused(Tree()), kMinimizeId);
    Settle();
    EXPECT_EQ(Focused(Tree()), kNextId);

    // A Tab-chosen window button is the owner's choice: a poll leaves it there.
    probe::Press(dialog, DialogControl::kNext);
    probe::Press(dialog, DialogControl::kBack);
    EXPECT_EQ(Focused(Tree()), kMinimizeId);
    Tab();
    EXPECT_EQ(Focused(Tree()), kCloseId);
    Settle();
    EXPECT_EQ(Focused(Tree()), kCloseId);

    // A success page reached while another program is active gives Done the focus on return.
    burners_.Queue({100, std::string("Done\r\n")});
    OpenUpdatePageWithFile(kDongleFile);
    probe::Press(dialog, DialogControl::kUpdate);
    dialog.OnActivate(false);
    fake_.window.SetActive(false);
    ASSERT_TRUE(AdvanceUntil([&] { return dialog.Page() == PGSUCCESS; }, 20000));
    EXPECT_EQ(Focused(Tree()), 0);
    fake_.window.SetActive(true);
    dialog.OnActivate(true);
    EXPECT_EQ(Focused(Tree()), kDoneId);
  });
}

TEST_F(KeyboardAccess, AnUnpluggedDeviceMovesTheFocusFromNextToMinimizeAndItsReturnBack) {
  FakeUsbBus::Attach(kDongleVid, kDonglePid);
  RunDialog([&](CNuvexDlg& dialog) {
    const auto notice = [&] {
      dialog.OnDeviceChange();
      Advance(60);
      Settle();
    };
    ASSERT_EQ(Focused(Tree()), kNextId);
    auto& notices = fake_.window.AccessibleNotices();
    notices.clear();
    FakeUsbBus::Detach(kDongleVid, kDonglePid);
    notice();
    ASSERT_FALSE(probe::IsEnabled(dialog, DialogControl::kNext));
    // Readers follow the focus to a control they can read, never to nowhere.
    EXPECT_EQ(Focused(Tree()), kMinimizeId);
    EXPECT_EQ(Notices(AccessibleChange::kFocus, kMinimizeId), 1u);
    EXPECT_EQ(Notices(AccessibleChange::kFocus, 0), 0u);
    FakeUsbBus::Attach(kDongleVid, kDonglePid);
    notice();
    EXPECT_EQ(Focused(Tree()), kNextId);
  });
}

TEST_F(KeyboardAccess, TheOutlineShowsAfterTabInTheSkinsColourAndAMouseWalkDrawsAsBefore) {
  fake_.files.AddFile(fake_skin::kSkins + u"skin.ini", "[GLOBAL]\r\nFOCUSCOLOR=#FFC040\r\n" + IniWithTexts());
  FakeUsbBus::Attach(kDongleVid, kDonglePid);
  RunDialog([&](CNuvexDlg& dialog) {
    const Picture before = fake_.window.Paint();
    // A click on Next and back with Back: each button has had the focus, and nothing shows it.
    const Rect next = probe::PlaceOf(dialog, DialogControl::kNext).value();
    dialog.OnMouseDown(Point{next.left + 5, next.top + 5}, MouseButton::kLeft, false);
    dialog.OnMouseUp(Point{next.left + 5, next.top + 5}, MouseButton::kLeft);
    const Rect back = probe::PlaceOf(dialog, DialogControl::kBack).value();
    dialog.OnMouseDown(Point{back.left + 5, back.top + 5}, MouseButton::kLeft, false);
    dialog.OnMouseUp(Point{back.left + 5, back.top + 5}, MouseButton::kLeft);
    dialog.OnMouseMove(Point{300, 200}, false);
    Settle();
    ASSERT_EQ(dialog.Page(), PGMAIN);
    const Picture after = fake_.window.Paint();
    ASSERT_EQ(after.Stride() * after.Height(), before.Stride() * before.Height());
    EXPECT_TRUE(std::equal(after.Data(), after.Data() + after.Stride() * after.Height(), before.Data()));

    Tab(3);
    const Picture outlined = fake_.window.Paint();
    const Point corner{next.left + kFocusCueInset, next.top + kFocusCueInset};
    EXPECT_EQ(At(outlined, corner.x, corner.y), (Pixel{0x40, 0xC0, 0xFF, 255}));
    EXPECT_EQ(At(outlined, corner.x + kFocusCueWidth - 1, corner.y + kFocusCueWidth - 1),
              At(outlined, corner.x, corner.y));
    const Point inside{corner.x + kFocusCueWidth, corner.y + kFocusCueWidth};
    EXPECT_EQ(At(before, inside.x, inside.y), At(outlined, inside.x, inside.y));
    EXPECT_EQ(At(before, corner.x - 1, corner.y - 1), At(outlined, corner.x - 1, corner.y - 1));
  });
}

TEST_F(KeyboardAccess, EachPageDescribesItsTextsAsDrawnAndItsVisibleControls) {
  FakeUsbBus::Attach(kDongleVid, kDonglePid);
  burners_.Queue({1000, std::string("Done\r\n")});
  RunDialog([&](CNuvexDlg& dialog) {
    AccessibleTree tree = Tree();
    // PGMAIN_TEXT2 has no text and draws nothing: it has no node.
    EXPECT_EQ(Names(tree, AccessibleRole::kStaticText), (std::vector<std::string>{"Updater"}));
    EXPECT_EQ(Names(tree, AccessibleRole::kHeading), (std::vector<std::string>{"Welcome!"}));
    EXPECT_EQ(Names(tree, AccessibleRole::kButton), (std::vector<std::string>{"Next", "Minimize", "Close"}));
    EXPECT_TRUE(Names(tree, AccessibleRole::kProgressBar).empty());
    const AccessibleNode* next = Node(tree, kNextId);
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(next->enabled && next->focusable && next->focused);
    EXPECT_EQ(next->bounds, (Rect{444, 306, 584, 346}));
    EXPECT_EQ(tree.front().bounds, (Rect{52, 12, 472, 36}));
    // The title, the page's texts, its controls, then the window's buttons.
    EXPECT_EQ(tree.back().id, kCloseId);
    // The window is named by the title it draws.
    EXPECT_EQ(Utf16ToUtf8(fake_.window.AccessibleName()), "Updater");

    probe::Press(dialog, DialogControl::kNext);
    tree = Tree();
    EXPECT_EQ(Names(tree, AccessibleRole::kStaticText),
              (std::vector<std::string>{"Updater", "Connected", "Installed \r\nfirmware:", "v0.0.0.0"}));
    EXPECT_EQ(Names(tree, AccessibleRole::kButton),
              (std::vector<std::string>{"Firmware file", "Back", "Update", "Minimize", "Close"}));
    EXPECT_EQ(Utf16ToUtf8(Node(tree, kFileId)->description), "Click here to select update file");
    const AccessibleNode* update = Node(tree, kUpdateId);
    ASSERT_NE(update, nullptr);
    EXPECT_FALSE(update->enabled || update->focusable);
    FakeUsbBus::Detach(kDongleVid, kDonglePid);
    EXPECT_EQ(Names(Tree(), AccessibleRole::kStaticText)[1], "Disconnected");
    FakeUsbBus::Attach(kDongleVid, kDonglePid);

    fake_.files.AddFile(kDongleFile, "firmware");
    fake_.window.FileDialogAnswers().push_back(kDongleFile);
    probe::Press(dialog, DialogControl::kFile);
    tree = Tree();
    // The button keeps its name; the chosen file is what it shows.
    EXPECT_EQ(Utf16ToUtf8(Node(tree, kFileId)->name), "Firmware file");
    EXPECT_EQ(Utf16ToUtf8(Node(tree, kFileId)->description), "HT40Q_6201_V1.0.5_20200101.ef");
    EXPECT_TRUE(Node(tree, kUpdateId)->enabled);

    probe::Press(dialog, DialogControl::kUpdate);
    ASSERT_TRUE(AdvanceUntil([&] { return dialog.UpdateProgress() >= 10; }, 5000));
    tree = Tree();
    EXPECT_EQ(Names(tree, AccessibleRole::kButton), (std::vector<std::string>{"Minimize", "Close"}));
    const AccessibleNode* progress = Node(tree, kProgressId);
    ASSERT_NE(progress, nullptr);
    EXPECT_EQ(progress->role, AccessibleRole::kProgressBar);
    EXPECT_EQ(Utf16ToUtf8(progress->name), "Update progress");
    EXPECT_EQ(progress->value, dialog.UpdateProgress());
    EXPECT_EQ(progress->minimum, 0);
    EXPECT_EQ(progress->maximum, 100);
    EXPECT_FALSE(progress->focusable);
    EXPECT_EQ(Names(tree, AccessibleRole::kStaticText).back(), std::to_string(dialog.UpdateProgress()) + "%");

    ASSERT_TRUE(AdvanceUntil([&] { return dialog.Page() == PGSUCCESS; }, 20000));
    tree = Tree();
    EXPECT_EQ(Names(tree, AccessibleRole::kStaticText), (std::vector<std::string>{"Updater", "Installed.", "V1.0.5"}));
    EXPECT_EQ(Names(tree, AccessibleRole::kButton), (std::vector<std::string>{"Done", "Minimize", "Close"}));
    // The update ends one step past the bar's range; the hidden bar has no node.
    EXPECT_EQ(Node(tree, kProgressId), nullptr);
    EXPECT_EQ(dialog.UpdateProgress(), 101);
  });
}

TEST_F(KeyboardAccess, TheCopyrightLineIsReadLastAndHeadingsCarryTheirLevel) {
  fake_.files.AddFile(fake_skin::kSkins + u"skin.ini", fake_skin::IniWith("PGMAIN_TEXT1",
                                                                          "main,32,66,540,36,Welcome!,0\r\n"
                                                                          "BOTTOM=footer,20,366,560,28,Copyright,0"));
  RunDialog([&](CNuvexDlg&) {
    const AccessibleTree tree = Tree();
    EXPECT_EQ(Utf16ToUtf8(tree.back().name), "Copyright");
    EXPECT_EQ(Utf16ToUtf8(tree.front().name), "Updater");
    for (const AccessibleNode& node : tree) EXPECT_EQ(node.level, node.role == AccessibleRole::kHeading ? 1 : 0);
  });
}

TEST_F(KeyboardAccess, TheProgressValueStaysInItsRange) {
  FakeUsbBus::Attach(kDongleVid, kDonglePid);
  RunDialog([&](CNuvexDlg& dialog) {
    OpenUpdatePageWithFile(kDongleFile);
    probe::Press(dialog, DialogControl::kUpdate);
    for (const auto& [pos, shown] : {std::pair{101, 100}, std::pair{-3, 0}, std::pair{57, 57}}) {
      // The slider's proposal is the one way its position is written besides the update.
      dialog.OnSliderPositionMessage(pos, kSliderControlId);
      EXPECT_EQ(Node(Tree(), kProgressId)->value, shown) << pos;
    }
  });
}

TEST_F(KeyboardAccess, NoticesFollowFocusPageAndProgress) {
  FakeUsbBus::Attach(kDongleVid, kDonglePid);
  burners_.Queue({1000, std::string("Done\r\n")});
  RunDialog([&](CNuvexDlg& dialog) {
    auto& notices = fake_.window.AccessibleNotices();
    notices.clear();
    Tab(3);
    EXPECT_EQ(Notices(AccessibleChange::kFocus, kMinimizeId), 1u);
    EXPECT_EQ(Notices(AccessibleChange::kFocus, kCloseId), 1u);
    EXPECT_EQ(notices.back().change, AccessibleChange::kFocus);
    EXPECT_EQ(notices.back().id, kNextId);

    notices.clear();
    Key(Key::kSpace);
    EXPECT_GE(Notices(AccessibleChange::kStructure, 0), 1u);
    EXPECT_EQ(Notices(AccessibleChange::kFocus, kUpdateId), 0u);

    // A chosen file renames the file button and enables Update.
    notices.clear();
    fake_.files.AddFile(kDongleFile, "firmware");
    fake_.window.FileDialogAnswers().push_back(kDongleFile);
    probe::Press(dialog, DialogControl::kFile);
    EXPECT_GE(Notices(AccessibleChange::kStructure, 0), 2u);

    // A new poll's version and the connection state are texts of the update page.
    notices.clear();
    dialog.OnDeviceChange();
    Advance(60);
    EXPECT_GE(Notices(AccessibleChange::kStructure, 0), 1u);

    notices.clear();
    probe::Press(dialog, DialogControl::kUpdate);
    ASSERT_TRUE(AdvanceUntil([&] { return dialog.UpdateProgress() >= 35; }, 10000));
    // A tenth at a time: 10, 20 and 30.
    EXPECT_EQ(Notices(AccessibleChange::kValue, kProgressId), 3u);
    ASSERT_TRUE(AdvanceUntil([&] { return dialog.Page() == PGSUCCESS; }, 20000));
    EXPECT_EQ(notices.back().change, AccessibleChange::kStructure);
    EXPECT_EQ(Notices(AccessibleChange::kFocus, kDoneId), 1u);

    // No change, no notice.
    notices.clear();
    fake_.window.Paint();
    Tree();
    EXPECT_TRUE(notices.empty());
  });
}

TEST_F(KeyboardAccess, AReadersPressAndFocusActOnlyOnVisibleEnabledControls) {
  FakeUsbBus::Attach(kDongleVid, kDonglePid);
  RunDialog([&](CNuvexDlg& dialog) {
    for (const int id : {kUpdateId, kDoneId, kFileId, 0, 99, -1, 101}) {
      dialog.OnAccessibleInvoke(id);
      dialog.OnAccessibleFocus(id);
    }
    EXPECT_EQ(dialog.Page(), PGMAIN);
    EXPECT_EQ(Focused(Tree()), kNextId);

    dialog.OnAccessibleFocus(kCloseId);
    EXPECT_EQ(Focused(Tree()), kCloseId);
    // A reader's focus move is no keyboard use: no outline yet.
    const Picture frame = fake_.window.Paint();
    const Rect close = Node(Tree(), kCloseId)->bounds;
    EXPECT_NE(At(frame, close.left + 2, close.top + 2), (Pixel{255, 255, 255, 255}));

    dialog.OnAccessibleInvoke(kNextId);
    EXPECT_EQ(dialog.Page(), PGUPDATE);
    // The new page's first control has the focus, not the window button left behind.
    EXPECT_EQ(Focused(Tree()), kFileId);
    dialog.OnAccessibleInvoke(kUpdateId);
    EXPECT_EQ(dialog.Page(), PGUPDATE);
    dialog.OnAccessibleInvoke(kBackId);
    EXPECT_EQ(dialog.Page(), PGMAIN);
  });
}

TEST_F(KeyboardAccess, AReadersPressDuringAWaitRunsWhenTheWaitIsOver) {
  FakeUsbBus::Attach(kDongleVid, kDonglePid);
  RunDialog([&](CNuvexDlg& dialog) {
    // A device notice starts a short wait for the devices to settle.
    dialog.OnDeviceChange();
    dialog.OnAccessibleInvoke(kNextId);
    EXPECT_EQ(dialog.Page(), PGMAIN);
    Advance(30);
    EXPECT_EQ(dialog.Page(), PGUPDATE);
  });
}

}  // namespace
