// The keyboard focus of the control layer: Tab and Shift+Tab in the order the
// controls were added, the focus outline once the keyboard has been used, and
// what the owner is told for assistive technology.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "controls/focus_cue.h"
#include "controls/png_list_btn.h"
#include "controls_fixture.h"

namespace {

constexpr Rect kRects[] = {{10, 10, 40, 30}, {50, 10, 80, 30}, {90, 10, 120, 30}, {130, 10, 160, 30}};

struct FocusFixture : LayerFixture {
  FocusFixture() {
    for (size_t i = 0; i < buttons.size(); ++i) {
      layer.Add(buttons[i]);
      buttons[i].MoveWindow(kRects[i]);
      buttons[i].SetPictures(Solid(30, 20, kRed), Solid(30, 20, kGreen), Solid(30, 20, kBlue), Solid(30, 20, kGray));
    }
    owner.changed.clear();
  }

  bool Key(Key key, KeyAction action, Modifiers modifiers = {}) { return layer.OnKey({action, key, modifiers}); }
  void Tab(bool shift = false) {
    Key(Key::kTab, KeyAction::kDown, Modifiers{shift, false, false});
    Key(Key::kTab, KeyAction::kUp, Modifiers{shift, false, false});
  }
  // "a".."d" for the buttons, "-" for no focus.
  std::string Focused() const {
    for (size_t i = 0; i < buttons.size(); ++i)
      if (layer.Focus() == &buttons[i]) return std::string(1, static_cast<char>('a' + i));
    return "-";
  }

  std::array<CPngListBtn, 4> buttons;
};

TEST(ControlLayerFocus, TabAndShiftTabVisitTheVisibleEnabledControlsInOrderAndWrap) {
  const struct {
    const char* what;
    std::function<void(FocusFixture&)> prepare;
    bool shift;
    std::string visits;  // the focus after each of five presses
  } cases[] = {
      {"Tab from no focus", [](FocusFixture&) {}, false, "abcda"},
      {"Shift+Tab from no focus", [](FocusFixture&) {}, true, "dcbad"},
      {"hidden and disabled controls are passed over",
       [](FocusFixture& f) {
         f.buttons[1].ShowWindow(false);
         f.buttons[2].EnableWindow(false);
       },
       false, "adada"},
      {"Shift+Tab passes over them too",
       [](FocusFixture& f) {
         f.buttons[0].ShowWindow(false);
         f.buttons[2].EnableWindow(false);
       },
       true, "dbdbd"},
      {"a focused control that is hidden gives the focus up: Tab starts from the first",
       [](FocusFixture& f) {
         f.layer.SetFocus(&f.buttons[2]);
         f.buttons[2].ShowWindow(false);
       },
       false, "abdab"},
      {"and Shift+Tab from the last",
       [](FocusFixture& f) {
         f.layer.SetFocus(&f.buttons[2]);
         f.buttons[2].ShowWindow(false);
       },
       true, "dbadb"},
      {"the only control that takes input keeps the focus",
       [](FocusFixture& f) {
         for (int i : {0, 1, 3}) f.buttons[i].EnableWindow(false);
       },
       false, "ccccc"},
      {"no control takes input",
       [](FocusFixture& f) {
         for (auto& b : f.buttons) b.ShowWindow(false);
       },
       false, "-----"},
  };
  for (const auto& c : cases) {
    FocusFixture f;
    c.prepare(f);
    std::string visits;
    for (int i = 0; i < 5; ++i) {
      f.Tab(c.shift);
      visits += f.Focused();
    }
    EXPECT_EQ(visits, c.visits) << c.what;
  }
}

TEST(ControlLayerFocus, CtrlTabAndAltTabMoveNothingAndTabPressesNothing) {
  FocusFixture f;
  f.Key(Key::kTab, KeyAction::kDown, Modifiers{false, true, false});
  f.Key(Key::kTab, KeyAction::kDown, Modifiers{false, false, true});
  EXPECT_EQ(f.Focused(), "-");
  // A Tab release or a held Tab's repeated character moves nothing either.
  EXPECT_TRUE(f.Key(Key::kTab, KeyAction::kUp));
  EXPECT_EQ(f.Focused(), "-");
  f.Tab();
  f.Tab();
  EXPECT_EQ(f.Focused(), "b");
  EXPECT_TRUE(f.owner.commands.empty());
  // Space presses the control Tab has reached.
  f.Key(Key::kSpace, KeyAction::kDown);
  f.Key(Key::kSpace, KeyAction::kUp);
  EXPECT_EQ(f.owner.commands, std::vector<const Control*>{&f.buttons[1]});
}

// Inside the control's rectangle, inset by two pixels, every other pixel of the
// outline is the cue colour; the face shows between the dots and inside.
void ExpectOutline(const Picture& frame, const Rect& rect, Pixel colour, Pixel face, const char* what) {
  const int left = rect.left + kFocusCueInset, top = rect.top + kFocusCueInset;
  const int right = rect.right - kFocusCueInset - 1, bottom = rect.bottom - kFocusCueInset - 1;
  EXPECT_EQ(At(frame, left, top), colour) << what;
  EXPECT_EQ(At(frame, left + 1, top), face) << what;
  EXPECT_EQ(At(frame, left + 2, top), colour) << what;
  EXPECT_EQ(At(frame, left, top + 2), colour) << what;
  EXPECT_EQ(At(frame, left, top + 1), face) << what;
  // The test's controls are 30 x 20, so the far corner (25, 15) falls on a dot.
  EXPECT_EQ(At(frame, right, bottom), colour) << what;
  EXPECT_EQ(At(frame, right, bottom - 1), face) << what;
  EXPECT_EQ(At(frame, right - 1, bottom), face) << what;
  EXPECT_EQ(At(frame, right - 1, bottom - 1), face) << what;
  EXPECT_EQ(At(frame, left - 1, top - 1), face) << what;
  EXPECT_EQ(At(frame, left + 5, top + 5), face) << what;
}

TEST(ControlLayerFocus, TheOutlineShowsOnlyOnceTheKeyboardHasBeenUsed) {
  FocusFixture f;
  const Picture unfocused = f.PaintAll();
  // A press gives the focus, as a click on a button does, and changes nothing drawn.
  f.layer.SetFocus(&f.buttons[0]);
  const Picture clicked = f.PaintAll();
  EXPECT_EQ(clicked.Width(), unfocused.Width());
  EXPECT_TRUE(std::equal(clicked.Data(), clicked.Data() + clicked.Stride() * clicked.Height(), unfocused.Data()));
  EXPECT_FALSE(f.layer.FocusCuesShown());

  // Tab shows the outline on the control it reaches, and from then on on every focused control.
  f.host.Invalidated().clear();
  f.Tab();
  EXPECT_TRUE(f.layer.FocusCuesShown());
  ExpectOutline(f.PaintAll(), kRects[1], kWhite, kRed, "after Tab");
  EXPECT_EQ(f.host.Invalidated().front(), kRects[0]) << "the outline leaves the control it was on";
  f.layer.SetFocus(&f.buttons[3]);
  Picture frame = f.PaintAll();
  ExpectOutline(frame, kRects[3], kWhite, kRed, "after a later focus move");
  EXPECT_EQ(At(frame, kRects[1].left + kFocusCueInset, kRects[1].top + kFocusCueInset), kRed);

  // The outline takes the owner's colour; a hidden focused control shows none.
  f.layer.SetFocusCueColor(0x123456);
  ExpectOutline(f.PaintAll(), kRects[3], Pixel{0x12, 0x34, 0x56, 255}, kRed, "in the owner's colour");
  f.buttons[3].ShowWindow(false);
  frame = f.PaintAll();
  EXPECT_EQ(At(frame, kRects[3].left + kFocusCueInset, kRects[3].top + kFocusCueInset), kOrange);
}

TEST(ControlLayerFocus, SpaceShowsTheOutlineAndOtherKeysDoNot) {
  for (const Key key : {Key::kReturn, Key::kEscape, Key::kF1, Key::kOther}) {
    FocusFixture f;
    f.layer.SetFocus(&f.buttons[0]);
    f.Key(key, KeyAction::kDown);
    EXPECT_FALSE(f.layer.FocusCuesShown()) << static_cast<int>(key);
  }
  FocusFixture f;
  f.layer.SetFocus(&f.buttons[0]);
  f.host.Invalidated().clear();
  f.Key(Key::kSpace, KeyAction::kDown);
  EXPECT_TRUE(f.layer.FocusCuesShown());
  EXPECT_EQ(f.host.Invalidated().front(), kRects[0]);
}

TEST(ControlLayerFocus, TheOwnerIsToldOfFocusMovesAndOfChangedControls) {
  FocusFixture f;
  f.Tab();
  f.Tab();
  f.layer.OnActivate(false);
  f.layer.OnActivate(true);
  EXPECT_EQ(f.owner.focusChanges, (std::vector<const Control*>{&f.buttons[0], &f.buttons[1], nullptr, &f.buttons[1]}));

  f.buttons[2].ShowWindow(false);
  f.buttons[2].ShowWindow(false);
  f.buttons[3].EnableWindow(false);
  f.buttons[3].EnableWindow(false);
  f.buttons[0].SetText(u"New caption", 0, -1);
  f.buttons[0].SetText(u"New caption", 0, -1);
  EXPECT_EQ(f.owner.changed, (std::vector<const Control*>{&f.buttons[2], &f.buttons[3], &f.buttons[0]}));
}

TEST(ControlLayerFocus, FocusOrKeepWaitsForTheProgramToBeActive) {
  FocusFixture f;
  f.layer.FocusOrKeep(&f.buttons[2]);
  EXPECT_EQ(f.Focused(), "c");
  f.layer.OnActivate(false);
  f.host.SetActive(false);
  f.layer.FocusOrKeep(&f.buttons[1]);
  EXPECT_EQ(f.Focused(), "-");
  f.host.SetActive(true);
  f.layer.OnActivate(true);
  EXPECT_EQ(f.Focused(), "b");
}

TEST(ControlLayerFocus, PressIsSpaceOnThatControlWithoutMovingTheFocus) {
  FocusFixture f;
  f.layer.SetFocus(&f.buttons[0]);
  f.layer.Press(f.buttons[2]);
  EXPECT_EQ(f.owner.commands, std::vector<const Control*>{&f.buttons[2]});
  EXPECT_EQ(f.Focused(), "a");
  EXPECT_FALSE(f.buttons[2].Pressed());
}

}  // namespace
