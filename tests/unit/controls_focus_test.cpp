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

// A solid band kFocusCueWidth wide runs kFocusCueInset inside the control's
// rectangle, unbroken along every side; the face shows outside it and inside it.
void ExpectOutline(const Picture& frame, const Rect& rect, Pixel colour, Pixel face, const char* what) {
  const int left = rect.left + kFocusCueInset, top = rect.top + kFocusCueInset;
  const int right = rect.right - kFocusCueInset - 1, bottom = rect.bottom - kFocusCueInset - 1;
  for (int x = left; x <= right; ++x)
    for (int d = 0; d < kFocusCueWidth; ++d) {
      EXPECT_EQ(At(frame, x, top + d), colour) << what << " top, x " << x;
      EXPECT_EQ(At(frame, x, bottom - d), colour) << what << " bottom, x " << x;
    }
  for (int y = top; y <= bottom; ++y)
    for (int d = 0; d < kFocusCueWidth; ++d) {
      EXPECT_EQ(At(frame, left + d, y), colour) << what << " left, y " << y;
      EXPECT_EQ(At(frame, right - d, y), colour) << what << " right, y " << y;
    }
  EXPECT_EQ(At(frame, left - 1, top - 1), face) << what;
  EXPECT_EQ(At(frame, right + 1, bottom + 1), face) << what;
  EXPECT_EQ(At(frame, left + kFocusCueWidth, top + kFocusCueWidth), face) << what;
  EXPECT_EQ(At(frame, right - kFocusCueWidth, bottom - kFocusCueWidth), face) << what;
}

// Whether the frame shows the default outline on the control at `rect`: its
// band is white, which none of the faces is.
bool ShowsOutline(const Picture& frame, const Rect& rect) {
  return At(frame, rect.left + kFocusCueInset, rect.top + kFocusCueInset) == kWhite;
}

// At other densities the band keeps its logical place and width: 3 device pixels
// at 1.5, 4 at 2, each edge on the device image of its logical edge.
TEST(FocusCue, TheBandIsScaledWithTheDensity) {
  const Rect rect{10, 10, 40, 30};
  for (const double factor : {1.0, 1.5, 2.0}) {
    SCOPED_TRACE(factor);
    const DeviceScale scale{factor};
    Picture frame = Solid(scale.ToDevice(50), scale.ToDevice(40), kRed);
    DrawFocusCue(frame, rect, 0xFFFFFF, scale);
    const int outer = scale.ToDevice(rect.left + kFocusCueInset);
    const int inner = scale.ToDevice(rect.left + kFocusCueInset + kFocusCueWidth);
    EXPECT_EQ(inner - outer, static_cast<int>(kFocusCueWidth * factor));
    const int middleY = scale.ToDevice(20);
    EXPECT_EQ(At(frame, outer - 1, middleY), kRed);
    for (int x = outer; x < inner; ++x) EXPECT_EQ(At(frame, x, middleY), kWhite) << x;
    EXPECT_EQ(At(frame, inner, middleY), kRed);
    // The far side mirrors it.
    const int farOuter = scale.ToDevice(rect.right - kFocusCueInset);
    const int farInner = scale.ToDevice(rect.right - kFocusCueInset - kFocusCueWidth);
    EXPECT_EQ(At(frame, farInner - 1, middleY), kRed);
    for (int x = farInner; x < farOuter; ++x) EXPECT_EQ(At(frame, x, middleY), kWhite) << x;
    EXPECT_EQ(At(frame, farOuter, middleY), kRed);
  }
  // A control too small for the band inside it shows none.
  Picture small = Solid(20, 20, kRed);
  DrawFocusCue(small, Rect{0, 0, 2 * (kFocusCueInset + kFocusCueWidth), 20}, 0xFFFFFF);
  for (int x = 0; x < 20; ++x) EXPECT_EQ(At(small, x, 10), kRed) << x;
  // A control partly outside the frame gets the part of the band inside it.
  Picture edge = Solid(20, 20, kRed);
  DrawFocusCue(edge, Rect{-10, -10, 15, 15}, 0xFFFFFF);
  EXPECT_EQ(At(edge, 9, 0), kWhite);
  EXPECT_EQ(At(edge, 8, 0), kRed);
}

TEST(ControlLayerFocus, TheOutlineShowsOnlyOnceTheKeyboardHasBeenUsed) {
  FocusFixture f;
  const Picture unfocused = f.PaintAll();
  // A press gives the focus, as a click on a button does, and changes nothing drawn.
  f.layer.SetFocus(&f.buttons[0]);
  const Picture clicked = f.PaintAll();
  EXPECT_EQ(clicked.Width(), unfocused.Width());
  EXPECT_TRUE(std::equal(clicked.Data(), clicked.Data() + clicked.Stride() * clicked.Height(), unfocused.Data()));
  EXPECT_FALSE(ShowsOutline(clicked, kRects[0]));

  // Tab shows the outline on the control it reaches, and from then on on every focused control.
  f.host.Invalidated().clear();
  f.Tab();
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
    EXPECT_FALSE(ShowsOutline(f.PaintAll(), kRects[0])) << static_cast<int>(key);
  }
  FocusFixture f;
  f.layer.SetFocus(&f.buttons[0]);
  f.host.Invalidated().clear();
  f.Key(Key::kSpace, KeyAction::kDown);
  EXPECT_EQ(f.host.Invalidated().front(), kRects[0]);
  EXPECT_TRUE(ShowsOutline(f.PaintAll(), kRects[0]));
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
