/*
 * Drives push buttons on a control layer with simulated mouse, key, wheel, capture and activation
 * calls, then checks the painted look, the capture, the focus and the commands sent to the owner.
 * InputFixture places two buttons on the layer; its helpers turn a point or a key into a layer
 * call, and Shown reads the look back from the painted pixels. Hover, press, capture and focus
 * carry over from call to call, so the order of calls within a test matters. Tables of cases build
 * a new fixture per case, while the table of steps shares one.
 */
#include <gtest/gtest.h>

#include "controls/png_list_btn.h"
#include "controls_fixture.h"

namespace {

// Right and bottom are exclusive: 70 - 10 by 40 - 10 gives 60 by 30, the size of the pictures the
// fixture sets.
constexpr Rect kButtonRect{10, 10, 70, 40};
constexpr Rect kOtherRect{100, 10, 160, 40};
constexpr Point kOn{20, 20};
// The last column and row that still belong to the button, 70 - 1 and 40 - 1.
constexpr Point kOnEdge{69, 39};
constexpr Point kOnOther{120, 20};
constexpr Point kOffSurface{90, 80};  // the dialog's own surface
constexpr Point kOffWindow{250, 20};  // outside the client area, still reported while captured

enum class Look { kNormal, kOver, kDown, kDisabled };

struct InputFixture : LayerFixture {
  InputFixture() {
    layer.Add(button);
    layer.Add(other);
    button.MoveWindow(kButtonRect);
    other.MoveWindow(kOtherRect);
    // The order is normal, over, pressed, disabled. Shown depends on this mapping of colours to
    // turn a pixel back into a Look.
    button.SetPictures(Solid(60, 30, kRed), Solid(60, 30, kGreen), Solid(60, 30, kBlue), Solid(60, 30, kGray));
    other.SetPictures(Solid(60, 30, kRed), Solid(60, 30, kGreen), Solid(60, 30, kBlue), Solid(60, 30, kGray));
  }

  // Paints the whole layer and samples one pixel, one in from the button's top left corner, (11,
  // 11) for the first button. It therefore tests what is drawn and not the flags the button keeps.
  Look Shown(const CPngListBtn& b) {
    const Picture frame = PaintAll();
    const Pixel face = At(frame, b.WindowRect().left + 1, b.WindowRect().top + 1);
    if (face == kGreen) return Look::kOver;
    if (face == kBlue) return Look::kDown;
    if (face == kGray) return Look::kDisabled;
    // A colour that belongs to no look fails the test here, such as the frame's orange where a
    // hidden button draws nothing; kNormal is still returned afterwards.
    EXPECT_EQ(face, kRed);
    return Look::kNormal;
  }

  void Move(Point p, bool leftDown = false) { layer.OnMouseMove(p, leftDown); }
  bool Press(Point p, bool doubleClick = false) { return layer.OnMouseDown(p, MouseButton::kLeft, doubleClick); }
  void Release(Point p) { layer.OnMouseUp(p, MouseButton::kLeft); }
  bool Key(Key key, KeyAction action) { return layer.OnKey({action, key, {}}); }

  CPngListBtn button;
  CPngListBtn other;
};

TEST(CPngListBtnHover, OnlyWhileActiveAndWithoutTheLeftButtonHeld) {
  const struct {
    const char* what;
    bool active;
    bool leftDown;
    Look look;
    bool captured;
  } cases[] = {
      {"plain move onto the button", true, false, Look::kOver, true},
      {"program not active", false, false, Look::kNormal, false},
      {"dragged onto the button with the left button held", true, true, Look::kNormal, false},
  };
  for (const auto& c : cases) {
    InputFixture f;
    f.host.SetActive(c.active);
    // Starting off the button makes the next move an arrival, and in the drag case the left button
    // is already down before the pointer gets there.
    f.Move(kOffSurface, c.leftDown);
    f.Move(kOn, c.leftDown);
    f.Move(kOnEdge, c.leftDown);
    EXPECT_EQ(f.button.Hovered(), c.look == Look::kOver) << c.what;
    EXPECT_EQ(f.Shown(f.button), c.look) << c.what;
    EXPECT_EQ(f.host.PointerCaptured(), c.captured) << c.what;
    EXPECT_EQ(f.layer.Capture() == &f.button, c.captured) << c.what;
  }
}

TEST(CPngListBtnHover, EndsWhenThePointerIsSeenOverAnotherWindow) {
  const Point elsewhere[] = {kOffSurface, kOffWindow, kOnOther};
  for (const Point p : elsewhere) {
    InputFixture f;
    f.Move(kOn);
    f.Move(p);
    EXPECT_EQ(f.Shown(f.button), Look::kNormal) << p.x;
    // Not compared with null, because over the other button the capture may have passed to that
    // one.
    EXPECT_NE(f.layer.Capture(), &f.button) << p.x;
  }
  // Losing the capture does not end the hover by itself, so it is the leave report that brings the
  // normal look back.
  InputFixture f;  // the pointer leaves the dialog while nothing holds the capture
  f.Move(kOn);
  f.layer.OnCaptureLost();
  f.layer.OnMouseLeave();
  EXPECT_EQ(f.Shown(f.button), Look::kNormal);
}

TEST(CPngListBtnHover, LostCaptureRepaintsAndKeepsTheOverLookUntilThePointerLeaves) {
  InputFixture f;
  f.Move(kOn);
  // Drops the repaints caused by the hover, so that the list compared below holds just the one
  // rectangle from the lost capture.
  f.host.Invalidated().clear();
  f.layer.OnCaptureLost();
  EXPECT_EQ(f.host.Invalidated(), std::vector<Rect>{kButtonRect});
  EXPECT_EQ(f.Shown(f.button), Look::kOver);
  EXPECT_EQ(f.layer.Capture(), nullptr);
  f.Move(kOn);  // seen over the button again: the capture comes back
  EXPECT_EQ(f.layer.Capture(), &f.button);
  EXPECT_EQ(f.Shown(f.button), Look::kOver);
  f.layer.OnCaptureLost();
  f.Move(kOffSurface);  // nobody holds the capture: the leave report ends the hover
  EXPECT_EQ(f.Shown(f.button), Look::kNormal);
}

// The command goes out on the press, not on the release, and the pressed look outlasts the release
// until the pointer is seen elsewhere. The final count of one command covers the whole sequence.
TEST(CPngListBtnPress, CommandThenPressedLookUntilThePointerLeaves) {
  InputFixture f;
  Look lookInCommand = Look::kNormal;
  // Runs inside the owner's command handler, so it paints while the press is still being handled
  // and catches the look at that moment.
  f.owner.whileCommand = [&](Control&) { lookInCommand = f.Shown(f.button); };
  f.Move(kOn);
  EXPECT_TRUE(f.Press(kOn));
  ASSERT_EQ(f.owner.commands, std::vector<const Control*>{&f.button});
  EXPECT_EQ(lookInCommand, Look::kOver);  // the command is sent before the pressed state begins
  EXPECT_EQ(f.Shown(f.button), Look::kDown);
  EXPECT_EQ(f.layer.Focus(), &f.button);
  f.Release(kOn);  // swallowed
  EXPECT_EQ(f.Shown(f.button), Look::kDown);
  f.Move(kOnEdge);
  EXPECT_EQ(f.Shown(f.button), Look::kDown);
  f.Move(kOffSurface);
  EXPECT_EQ(f.Shown(f.button), Look::kNormal);
  EXPECT_FALSE(f.host.PointerCaptured());
  f.Move(kOn);  // back again: only the over look, no press is followed any more
  EXPECT_EQ(f.Shown(f.button), Look::kOver);
  EXPECT_EQ(f.owner.commands.size(), 1u);
}

// With the left button held, leaving the button changes the look but keeps the capture, so coming
// back shows the pressed look again. The other button stays normal even under the pointer, since
// the first one holds the capture.
TEST(CPngListBtnPress, HeldButtonFollowsThePointerWhileCaptured) {
  InputFixture f;
  f.Move(kOn);
  f.Press(kOn);
  const struct {
    Point at;
    Look look;
  } steps[] = {
      {kOffSurface, Look::kNormal}, {kOn, Look::kDown},     {kOffWindow, Look::kNormal},
      {kOnOther, Look::kNormal},    {kOnEdge, Look::kDown},
  };
  for (const auto& s : steps) {
    f.Move(s.at, true);
    EXPECT_EQ(f.Shown(f.button), s.look) << s.at.x;
    EXPECT_EQ(f.Shown(f.other), Look::kNormal) << s.at.x;
    EXPECT_EQ(f.layer.Capture(), &f.button) << s.at.x;
  }
}

TEST(CPngListBtnPress, PressedStateEndsWithTheFocusOrTheCapture) {
  const struct {
    const char* what;
    std::function<void(InputFixture&)> end;
  } cases[] = {
      {"program deactivated", [](InputFixture& f) { f.layer.OnActivate(false); }},
      {"capture taken by another window", [](InputFixture& f) { f.layer.OnCaptureLost(); }},
      {"another button pressed", [](InputFixture& f) { f.Press(kOnOther); }},
  };
  for (const auto& c : cases) {
    InputFixture f;
    f.Move(kOn);
    f.Press(kOn);
    // The release leaves the pressed state in place, so whatever ends it below is the case's own
    // action.
    f.Release(kOn);
    c.end(f);
    EXPECT_FALSE(f.button.Pressed()) << c.what;
    // Only the pressed look is ruled out: after a lost capture the button may still show the over
    // look.
    EXPECT_NE(f.Shown(f.button), Look::kDown) << c.what;
  }
}

TEST(CPngListBtnPress, QuickDoubleClickSendsOneCommand) {
  InputFixture f;
  f.Move(kOn);
  f.Press(kOn);
  f.Release(kOn);
  // Cleared after the first click, so the last check sees only repaints from the second press and
  // release.
  f.host.Invalidated().clear();
  EXPECT_TRUE(f.Press(kOn, true));  // taken by the button, so the dialog does not drag
  f.Release(kOn);
  EXPECT_EQ(f.owner.commands.size(), 1u);
  EXPECT_TRUE(f.host.Invalidated().empty());
}

// The result of the press tells the dialog whether a control took it. Hidden and disabled buttons
// let the same point fall through, and no command is sent for them.
TEST(ControlLayerPress, PressesOnNoEnabledVisibleControlAreLeftToTheDialog) {
  const struct {
    const char* what;
    std::function<void(InputFixture&)> prepare;
    Point at;
    bool taken;
  } cases[] = {
      {"on the button", [](InputFixture&) {}, kOn, true},
      {"on the dialog's surface", [](InputFixture&) {}, kOffSurface, false},
      {"on a hidden button", [](InputFixture& f) { f.button.ShowWindow(false); }, kOn, false},
      {"on a disabled button", [](InputFixture& f) { f.button.EnableWindow(false); }, kOn, false},
  };
  for (const auto& c : cases) {
    InputFixture f;
    c.prepare(f);
    EXPECT_EQ(f.Press(c.at), c.taken) << c.what;
    EXPECT_EQ(f.owner.commands.size(), c.taken ? 1u : 0u) << c.what;
  }
}

TEST(CPngListBtnKeys, SpaceActivatesTheFocusedButtonOnKeyUp) {
  using K = ::Key;
  const struct {
    const char* what;
    std::vector<std::pair<K, KeyAction>> keys;
    size_t commandsAfterPress;
  } cases[] = {
      {"Space down and up", {{K::kSpace, KeyAction::kDown}, {K::kSpace, KeyAction::kUp}}, 1},
      {"Space down only", {{K::kSpace, KeyAction::kDown}}, 0},
      {"Space up without down", {{K::kSpace, KeyAction::kUp}}, 0},
      {"Return", {{K::kReturn, KeyAction::kDown}, {K::kReturn, KeyAction::kUp}}, 0},
  };
  for (const auto& c : cases) {
    InputFixture f;
    // Gives the other button the focus by a click; moving away then ends its pressed state, and
    // the command from that click is cleared so that only key presses are counted.
    f.Press(kOnOther);
    f.Release(kOnOther);
    f.Move(kOffSurface);
    f.owner.commands.clear();
    for (const auto& [key, action] : c.keys) f.Key(key, action);
    EXPECT_EQ(f.owner.commands.size(), c.commandsAfterPress) << c.what;
    for (const Control* sender : f.owner.commands) EXPECT_EQ(sender, &f.other) << c.what;
    EXPECT_EQ(f.layer.Focus(), &f.other) << c.what;
  }
}

// False means the key was not taken. That holds for Space while no control has the focus, before
// the click and again while deactivated, and for Escape even with a focused button.
TEST(CPngListBtnKeys, KeysWithoutAFocusedButtonGoToTheDialog) {
  InputFixture f;
  EXPECT_FALSE(f.Key(Key::kSpace, KeyAction::kDown));
  EXPECT_FALSE(f.Key(Key::kSpace, KeyAction::kUp));
  f.Press(kOn);
  f.owner.commands.clear();
  EXPECT_FALSE(f.Key(Key::kEscape, KeyAction::kDown));
  f.layer.OnActivate(false);
  EXPECT_FALSE(f.Key(Key::kSpace, KeyAction::kDown));
  f.layer.OnActivate(true);  // the dialog gives its focus back
  f.Key(Key::kSpace, KeyAction::kDown);
  f.Key(Key::kSpace, KeyAction::kUp);
  EXPECT_EQ(f.owner.commands, std::vector<const Control*>{&f.button});
}

// Nothing on the buttons' page scrolls: the wheel over a button is passed on to
// the dialog and changes nothing, whichever way it turns.
TEST(CPngListBtnWheel, TheWheelOverAButtonChangesNothing) {
  // Covers a full notch each way, a fraction of a notch and no turn at all. Nothing may be posted
  // either, unlike the slider, which posts a proposed position.
  for (const int delta : {120, 1, -120, 0}) {
    InputFixture f;
    f.host.Invalidated().clear();
    EXPECT_FALSE(f.layer.OnMouseWheel(kOn, delta)) << delta;
    EXPECT_EQ(f.host.DrainPosted(), 0) << delta;
    EXPECT_TRUE(f.host.Invalidated().empty()) << delta;
    EXPECT_EQ(f.Shown(f.button), Look::kNormal) << delta;
    EXPECT_TRUE(f.owner.commands.empty()) << delta;
  }
}

}  // namespace
