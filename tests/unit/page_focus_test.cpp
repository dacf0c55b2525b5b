// Where the focus lands as pages, devices, system dialogs and the window's
// activation change, and what readers are told of it, on the dialog's own
// controls in a layer of their own.
#include "mainwnd/page_focus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <vector>

#include "controls/control_owner.h"
#include "platform/fake/window.h"

namespace {

using DC = DialogControl;

KeyEvent Tab(bool back) { return KeyEvent{KeyAction::kDown, Key::kTab, Modifiers{back, false, false}}; }

// Hands the layer's focus reports to the focus under test, as the dialog does.
class FocusOwner : public ControlOwner {
 public:
  void OnButtonCommand(Control&) override {}
  void OnSliderPosition(int, int) override {}
  void OnFocusChanged(Control* focus) override {
    if (focus_ != nullptr) focus_->OnFocusChanged(focus);
  }
  void OnControlChanged(Control&) override {}

  PageFocus* focus_ = nullptr;
};

class PageFocusTest : public ::testing::Test {
 protected:
  PageFocusTest() {
    window_.SetActive(true);
    for (const ControlSpec& spec : kDialogControls) layer_.Add(set_.Of(spec.control));
    owner_.focus_ = &focus_;
  }

  Control& C(DC control) { return set_.Of(control); }

  // Shows only `shown` of the page controls (the window's buttons always), and
  // enables all of them but `disabled`.
  void ShowPage(Control* mainButton, std::initializer_list<DC> shown, std::initializer_list<DC> disabled = {}) {
    focus_.ShowPage(mainButton, [&] {
      for (const ControlSpec& spec : kDialogControls) {
        const bool isShown = spec.windowButton || std::find(shown.begin(), shown.end(), spec.control) != shown.end();
        const bool isDisabled = std::find(disabled.begin(), disabled.end(), spec.control) != disabled.end();
        C(spec.control).ShowWindow(isShown);
        C(spec.control).EnableWindow(!isDisabled);
      }
    });
  }

  // The reader node of each focus notice, in order.
  std::vector<int> FocusToldToReaders() {
    std::vector<int> told;
    for (const FakeWindowHost::AccessibleNotice& notice : window_.AccessibleNotices())
      if (notice.change == AccessibleChange::kFocus) told.push_back(notice.id);
    return told;
  }

  FakeWindowHost window_;
  FocusOwner owner_;
  ControlLayer layer_{window_, owner_};
  DialogControlSet set_;
  PageFocus focus_{window_, layer_, set_};
};

TEST_F(PageFocusTest, APageChangeLandsOnTheMainButtonElseTheFirstPageControlElseMinimize) {
  struct Case {
    const char* page;
    DC mainButton;
    bool hasMainButton;
    std::initializer_list<DC> shown;
    std::initializer_list<DC> disabled;
    DC lands;
  };
  const Case cases[] = {
      {"main page with a device", DC::kNext, true, {DC::kNext}, {}, DC::kNext},
      {"main page without a device", DC::kNext, true, {DC::kNext}, {DC::kNext}, DC::kMinimize},
      {"update page with a file", DC::kUpdate, true, {DC::kFile, DC::kBack, DC::kUpdate}, {}, DC::kUpdate},
      // Without a file the first of the page's controls in tab order.
      {"update page without a file", DC::kUpdate, true, {DC::kFile, DC::kBack, DC::kUpdate}, {DC::kUpdate}, DC::kFile},
      {"update page, device gone",
       DC::kUpdate,
       true,
       {DC::kFile, DC::kBack, DC::kUpdate},
       {DC::kFile, DC::kUpdate},
       DC::kBack},
      // The progress bar is no tab stop.
      {"updating page", DC::kDone, false, {DC::kProgress}, {}, DC::kMinimize},
      {"success page", DC::kDone, true, {DC::kDone}, {}, DC::kDone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    ShowPage(c.hasMainButton ? &C(c.mainButton) : nullptr, c.shown, c.disabled);
    EXPECT_EQ(layer_.Focus(), &C(c.lands));
    ASSERT_FALSE(FocusToldToReaders().empty());
    EXPECT_EQ(FocusToldToReaders().back(), ReaderIdOf(c.lands));
  }
}

TEST_F(PageFocusTest, AFocusParkedOnMinimizeGivesWayToNextAndOneTheOwnerChoseStays) {
  ShowPage(&C(DC::kNext), {DC::kNext}, {DC::kNext});
  ASSERT_EQ(layer_.Focus(), &C(DC::kMinimize));
  C(DC::kNext).EnableWindow(true);
  focus_.OfferToNext(C(DC::kNext));
  EXPECT_EQ(layer_.Focus(), &C(DC::kNext));

  // The owner tabs to Close on a page without a device: a device found leaves it there.
  ShowPage(&C(DC::kNext), {DC::kNext}, {DC::kNext});
  layer_.OnKey(Tab(false));
  ASSERT_EQ(layer_.Focus(), &C(DC::kClose));
  C(DC::kNext).EnableWindow(true);
  focus_.OfferToNext(C(DC::kNext));
  EXPECT_EQ(layer_.Focus(), &C(DC::kClose));

  // Tabbing back to Minimize is the owner's choice too, not a parked focus.
  layer_.OnKey(Tab(true));
  ASSERT_EQ(layer_.Focus(), &C(DC::kMinimize));
  focus_.OfferToNext(C(DC::kNext));
  EXPECT_EQ(layer_.Focus(), &C(DC::kMinimize));
}

TEST_F(PageFocusTest, AFocusedControlDisabledUnderTheOwnerHandsTheFocusOnAndReadersHearWhere) {
  ShowPage(&C(DC::kNext), {DC::kNext});
  ASSERT_EQ(layer_.Focus(), &C(DC::kNext));
  window_.AccessibleNotices().clear();
  C(DC::kNext).EnableWindow(false);
  EXPECT_EQ(layer_.Focus(), &C(DC::kMinimize));
  // Told once, of where the focus went, never of nowhere.
  EXPECT_EQ(FocusToldToReaders(), std::vector<int>{ReaderIdOf(DC::kMinimize)});
  // Parked there: a device found brings it back to Next.
  C(DC::kNext).EnableWindow(true);
  focus_.OfferToNext(C(DC::kNext));
  EXPECT_EQ(layer_.Focus(), &C(DC::kNext));
}

TEST_F(PageFocusTest, WhileAPageIsShownTheFocusLandsOnlyOnceAtItsEnd) {
  ShowPage(&C(DC::kNext), {DC::kNext});
  window_.AccessibleNotices().clear();
  // Next is hidden first, the update page's buttons shown after it: no landing
  // in between on a page half shown.
  ShowPage(&C(DC::kUpdate), {DC::kFile, DC::kBack, DC::kUpdate});
  EXPECT_EQ(layer_.Focus(), &C(DC::kUpdate));
  std::vector<int> controlsTold;
  for (int id : FocusToldToReaders())
    if (id != 0) controlsTold.push_back(id);
  EXPECT_EQ(controlsTold, std::vector<int>{ReaderIdOf(DC::kUpdate)});
}

TEST_F(PageFocusTest, BehindASystemDialogNothingMovesTheFocusAndReadersAreToldWhereItIsAfter) {
  ShowPage(&C(DC::kUpdate), {DC::kFile, DC::kBack, DC::kUpdate});
  layer_.SetFocus(&C(DC::kFile));
  window_.AccessibleNotices().clear();
  bool behindDuring = false;
  focus_.WithSystemDialog([&] {
    behindDuring = focus_.BehindSystemDialog();
    // The focused control disabled meanwhile (its device unplugged): the focus
    // does not move behind the dialog's back.
    C(DC::kFile).EnableWindow(false);
    EXPECT_EQ(layer_.Focus(), nullptr);
  });
  EXPECT_TRUE(behindDuring);
  EXPECT_FALSE(focus_.BehindSystemDialog());
  const std::vector<FakeWindowHost::AccessibleNotice>& notices = window_.AccessibleNotices();
  ASSERT_GE(notices.size(), 3u);
  // The structure changes as the dialog opens (everything disabled) and as it
  // closes; then readers hear where the focus is.
  EXPECT_EQ(notices.front().change, AccessibleChange::kStructure);
  EXPECT_EQ(notices[notices.size() - 2].change, AccessibleChange::kStructure);
  EXPECT_EQ(notices.back().change, AccessibleChange::kFocus);
}

TEST_F(PageFocusTest, AWindowLosingActivationKeepsItsPlaceForReadersAndLandsWhenActiveAgain) {
  ShowPage(&C(DC::kNext), {DC::kNext});
  window_.AccessibleNotices().clear();
  window_.SetActive(false);
  focus_.OnActivate(false);
  EXPECT_TRUE(FocusToldToReaders().empty());

  // A page shown while inactive keeps its landing for the return.
  ShowPage(&C(DC::kUpdate), {DC::kFile, DC::kBack, DC::kUpdate});
  EXPECT_EQ(layer_.Focus(), nullptr);
  window_.SetActive(true);
  focus_.OnActivate(true);
  EXPECT_EQ(layer_.Focus(), &C(DC::kUpdate));
  EXPECT_EQ(FocusToldToReaders().back(), ReaderIdOf(DC::kUpdate));
}

}  // namespace
