/*
 * Paints a button into a full frame and compares pixels for its face, icon, background and
 * clipping. Caption drawing is replaced by a recorder, so no glyphs disturb the pixels and the
 * arguments can be checked directly, while widths come from a fake face with simple arithmetic.
 * States are reached through layer events or direct calls on the button, then one paint produces
 * both the frame and the recorded captions. The caption width decides where the icon lands, so
 * tests reading icon pixels depend on the caption and font height in use.
 */
#include <gtest/gtest.h>

#include <string>

#include "controls/png_list_btn.h"
#include "controls_fixture.h"
#include "platform/fake/text.h"

namespace {

// The button sits at (10, 10), 60 x 30; its icon is 8 x 6.
constexpr Rect kButtonRect{10, 10, 70, 40};
constexpr int kIconW = 8;
constexpr int kIconH = 6;

// One call to the caption drawer, kept by value so that it can be checked after the paint has
// finished.
struct DrawnCaption {
  Rect rect;
  int fontSize;
  uint32_t color;
  WString text;
};

// Each face and icon has its own colour and each text colour its own number, so a mix-up between
// states shows in the checks. The drawer below captures this fixture's address, so the object must
// stay where it was built.
struct ButtonFixture : LayerFixture {
  explicit ButtonFixture(const WString& caption = u"abcd") {
    layer.Add(button);
    button.MoveWindow(kButtonRect);
    button.SetPictures(Solid(60, 30, kRed), Solid(60, 30, kGreen), Solid(60, 30, kBlue), Solid(60, 30, kGray));
    button.SetIcons(Solid(kIconW, kIconH, kYellow), Solid(kIconW, kIconH, kCyan), Solid(kIconW, kIconH, kMagenta));
    button.fontHeight = 10;  // the fake face: 5 pixels a character
    button.normalTextColor = 0x000001;
    button.overTextColor = 0x000002;
    button.downTextColor = 0x000003;
    button.disabledTextColor = 0x000004;
    button.SetCaptionText({[this](Picture& target, const Rect& rect, int size, uint32_t color, const WString& text) {
                             // The drawer receives a picture as wide as the button, not the whole
                             // frame, which is why recorded rectangles start at (0, 0).
                             EXPECT_EQ(target.Width(), 60);
                             drawn.push_back({rect, size, color, text});
                           },
                           MeasureInFace(textRenderer, u"Sans")});
    button.SetText(caption, 0, -1);
  }

  // Face colour at the top-left corner, icon colour where the icon lands for "abcd".
  Pixel Face(const Picture& frame) const { return At(frame, kButtonRect.left + 1, kButtonRect.top + 1); }
  // Adds half the icon size to its corner, which gives frame pixel (27, 25). This holds for four
  // characters at font height 10; another width moves the icon.
  Pixel IconCentre(const Picture& frame) const {
    // cx = 20: x = (60 - 8 - 20) / 2 - 3 = 13, y = (30 - 6) / 2 = 12.
    return At(frame, kButtonRect.left + 13 + 4, kButtonRect.top + 12 + 3);
  }

  // Declared before the button, so it is built first and destroyed after the button whose
  // measuring function was made from it.
  FakeTextRenderer textRenderer;
  CPngListBtn button;
  std::vector<DrawnCaption> drawn;
};

// The table holds all eight combinations of the three flags, so every tie between states is
// decided here.
TEST(ButtonLook, DisabledWinsOverPressedWhichWinsOverOver) {
  const struct {
    bool enabled, pressed, hovered;
    ButtonLook look;
  } cases[] = {
      {false, true, true, ButtonLook::kDisabled},  {false, true, false, ButtonLook::kDisabled},
      {false, false, true, ButtonLook::kDisabled}, {false, false, false, ButtonLook::kDisabled},
      {true, true, true, ButtonLook::kPressed},    {true, true, false, ButtonLook::kPressed},
      {true, false, true, ButtonLook::kOver},      {true, false, false, ButtonLook::kNormal},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ButtonLookOf(c.enabled, c.pressed, c.hovered), c.look)
        << c.enabled << " " << c.pressed << " " << c.hovered;
  }
}

// Each look reached through input: face, caption colour and icon.
TEST(CPngListBtnPaint, FaceCaptionColourAndIconByState) {
  const Point inside{kButtonRect.left + 2, kButtonRect.top + 2};
  const Point outside{150, 80};
  const struct {
    const char* what;
    std::function<void(ButtonFixture&)> reach;
    Pixel face;
    uint32_t color;
    Pixel icon;
  } cases[] = {
      {"normal", [](ButtonFixture&) {}, kRed, 0x000001, kYellow},
      {"over", [&](ButtonFixture& f) { f.layer.OnMouseMove(inside, false); }, kGreen, 0x000002, kCyan},
      {"pressed and over",
       [&](ButtonFixture& f) {
         f.layer.OnMouseMove(inside, false);
         f.layer.OnMouseDown(inside, MouseButton::kLeft, false);
       },
       kBlue, 0x000003, kMagenta},
      {"pressed by Space, not over",
       [&](ButtonFixture& f) {
         f.layer.OnMouseDown(inside, MouseButton::kLeft, false);
         // No button is reported as held, so this is a true leave; with it held, the press would
         // go on being followed.
         f.layer.OnMouseMove(outside, false);  // ends the press and the hover
         f.layer.SetFocus(&f.button);
         // Only the key-down is sent, because the button looks pressed between down and up; the
         // key-up would activate it.
         f.layer.OnKey({KeyAction::kDown, Key::kSpace, {}});
       },
       kBlue, 0x000003, kMagenta},
      {"disabled while over",
       [&](ButtonFixture& f) {
         f.layer.OnMouseMove(inside, false);
         // There are four faces but only three icons, so a disabled button shows the normal yellow
         // icon with its gray face.
         f.button.EnableWindow(false);
       },
       kGray, 0x000004, kYellow},
      {"disabled after a press",
       [&](ButtonFixture& f) {
         f.layer.OnMouseDown(inside, MouseButton::kLeft, false);
         f.button.EnableWindow(false);
       },
       kGray, 0x000004, kYellow},
  };
  for (const auto& c : cases) {
    ButtonFixture f;
    c.reach(f);
    // Forgets any caption recorded on the way to the state, so exactly one entry means one drawing
    // in this paint.
    f.drawn.clear();
    const Picture frame = f.PaintAll();
    EXPECT_EQ(f.Face(frame), c.face) << c.what;
    EXPECT_EQ(f.IconCentre(frame), c.icon) << c.what;
    ASSERT_EQ(f.drawn.size(), 1u) << c.what;
    EXPECT_EQ(f.drawn[0].color, c.color) << c.what;
    EXPECT_EQ(f.drawn[0].rect, (Rect{0, 0, 60, 30})) << c.what;
    EXPECT_EQ(f.drawn[0].fontSize, 10) << c.what;
    EXPECT_EQ(f.drawn[0].text, u"abcd") << c.what;
  }
}

// The icon's left edge from the measured caption width; a negative x is clipped.
TEST(CPngListBtnPaint, IconPlacedFromTheMeasuredCaptionWidth) {
  const struct {
    int fontHeight;
    int captionLength;  // cx = length * fontHeight / 2 on the fake face
    int iconLeft;       // in button coordinates
  } cases[] = {
      {10, 4, 13},    // (60 - 8 - 20) / 2 - 3
      {10, 5, 10},    // (60 - 8 - 25) / 2 - 3: 13 rounds toward zero
      {2, 57, -5},    // 60 - 8 - 57 = -5: -5 / 2 - 3 = -2 - 3
      {2, 58, -6},    // 60 - 8 - 58 = -6
      {2, 100, -27},  // -48 / 2 - 3
  };
  for (const auto& c : cases) {
    ButtonFixture f(WString(static_cast<size_t>(c.captionLength), u'x'));
    f.button.fontHeight = c.fontHeight;
    const Picture frame = f.PaintAll();
    // The icon's top row: (30 - 6) / 2 = 12 below the button's top.
    const int y = kButtonRect.top + 12;
    for (int x = 0; x < 60; ++x) {
      // Starting at -5, the icon covers columns -5 to 2, so only 0, 1 and 2 are yellow; starting
      // at -27 it ends before column 0 and the whole row stays red.
      const bool icon = x >= c.iconLeft && x < c.iconLeft + kIconW;
      EXPECT_EQ(At(frame, kButtonRect.left + x, y), icon ? kYellow : kRed) << c.captionLength << " column " << x;
    }
    // Nothing spills left of the button.
    EXPECT_EQ(At(frame, kButtonRect.left - 1, y), kOrange) << c.captionLength;
  }
}

// The caption is measured only to place an icon: a button without one never asks
// for the installed face, whose loading would slow the first paint.
TEST(CPngListBtnPaint, CaptionIsMeasuredOnlyToPlaceAnIcon) {
  for (const bool withIcon : {false, true}) {
    // Uses the plain layer fixture because ButtonFixture sets icons on its button, which would
    // leave no case without one.
    LayerFixture f;
    CPngListBtn button;
    f.layer.Add(button);
    button.MoveWindow(kButtonRect);
    button.SetPictures(Solid(60, 30, kRed), Solid(60, 30, kGreen), Solid(60, 30, kBlue), Solid(60, 30, kGray));
    if (withIcon)
      button.SetIcons(Solid(kIconW, kIconH, kYellow), Solid(kIconW, kIconH, kCyan), Solid(kIconW, kIconH, kMagenta));
    int drawn = 0, measured = 0;
    button.SetCaptionText({[&drawn](Picture&, const Rect&, int, uint32_t, const WString&) { ++drawn; },
                           [&measured](int, int, const WString&) { return ++measured, 20; }});
    button.SetText(u"abcd", 0, -1);
    f.PaintAll();
    EXPECT_EQ(drawn, 1) << withIcon;
    EXPECT_EQ(measured, withIcon ? 1 : 0) << withIcon;
  }
}

TEST(CPngListBtnPaint, EmptyCaptionDrawsNeitherCaptionNorIcon) {
  // The fixture's icons are still set, so a fully red button shows that an empty caption
  // suppresses the icon too.
  ButtonFixture f(u"");
  const Picture frame = f.PaintAll();
  EXPECT_TRUE(f.drawn.empty());
  for (int y = kButtonRect.top; y < kButtonRect.bottom; ++y) {
    for (int x = kButtonRect.left; x < kButtonRect.right; ++x) ASSERT_EQ(At(frame, x, y), kRed) << x << "," << y;
  }
}

// The background covers the whole client area, and the button must show the part under its own
// rectangle, so its pixel (0, 0) comes from (10, 10) of the background.
TEST(CPngListBtnPaint, BackgroundPieceShowsThroughClearFaces) {
  const Picture background = Numbered(kClient.right, kClient.bottom);
  // Colour is already multiplied by alpha: white at alpha 128 is stored as 128 in each channel.
  const Pixel halfWhite{128, 128, 128, 128};
  const struct {
    const char* what;
    Picture face;
    bool blended;
  } cases[] = {
      {"face that failed to load", Picture(), false},
      {"transparent face", Solid(60, 30, {0, 0, 0, 0}), false},
      {"half transparent white face", Solid(60, 30, halfWhite), true},
  };
  for (const auto& c : cases) {
    ButtonFixture f(u"");
    CPngListBtn button;  // without earlier pictures
    f.layer.Add(button);
    button.MoveWindow(kButtonRect);
    button.SetPictures(c.face, c.face, c.face, c.face);
    button.SetBackground(background);
    // The fixture's own button fills the same rectangle and would put its red face into the
    // result.
    f.button.ShowWindow(false);
    const Picture frame = f.PaintAll();
    for (int y = kButtonRect.top; y < kButtonRect.bottom; ++y) {
      for (int x = kButtonRect.left; x < kButtonRect.right; ++x) {
        Pixel expected = At(background, x, y);
        if (c.blended) {
          // Source-over with premultiplied colour: the face's 128 plus the background scaled by
          // (255 - 128) / 255, rounded. A background value of 200 gives 128 + (25400 + 127) / 255
          // = 228, and 255 gives 255, so opaque stays opaque.
          for (int ch = 0; ch < 4; ++ch) expected[ch] = static_cast<uint8_t>(128 + (expected[ch] * 127 + 127) / 255);
        }
        ASSERT_EQ(At(frame, x, y), expected) << c.what << " at " << x << "," << y;
      }
    }
    EXPECT_EQ(At(frame, kButtonRect.right, kButtonRect.bottom), kOrange) << c.what;
  }
}

// Only the top-left 60 x 30 of a larger white picture is green. Green at the button's last pixel
// shows that the picture is cut from its top-left corner and not scaled, since scaling would bring
// white there.
TEST(CPngListBtnPaint, StatePicturesAreCutToTheButtonSize) {
  ButtonFixture f(u"");
  Picture big = Solid(100, 100, kWhite);
  for (int y = 0; y < 30; ++y) {
    for (int x = 0; x < 60; ++x) {
      uint8_t* p = big.Row(y) + x * 4;
      // The fourth byte keeps the value it had in the white picture; only the colour is replaced.
      p[0] = 0, p[1] = 255, p[2] = 0;
    }
  }
  f.button.SetPictures(big, Picture(), Picture(), Picture());
  const Picture frame = f.PaintAll();
  EXPECT_EQ(At(frame, kButtonRect.right - 1, kButtonRect.bottom - 1), kGreen);
  EXPECT_EQ(At(frame, kButtonRect.right, kButtonRect.bottom), kOrange);
}

// The fixture has already set "abcd" with margin 0 and item -1, so the first row repeats that
// state. The others change one argument each, and a change in case or a trailing space is enough.
TEST(CPngListBtnText, RepaintsOnlyWhenSomethingChanged) {
  const struct {
    WString caption;
    int margin, item;
    bool changed;
  } cases[] = {
      {u"abcd", 0, -1, false}, {u"Abcd", 0, -1, true}, {u"abcd ", 0, -1, true},
      {u"abcd", 1, -1, true},  {u"abcd", 0, 0, true},  {u"", 0, -1, true},
  };
  for (const auto& c : cases) {
    ButtonFixture f;
    // Setting up the button may have queued repaints; without this the unchanged row could not
    // expect an empty list.
    f.host.Invalidated().clear();
    EXPECT_EQ(f.button.SetText(c.caption, c.margin, c.item), c.changed);
    EXPECT_EQ(f.button.Caption(), c.caption);
    const std::vector<Rect> expected = c.changed ? std::vector<Rect>{kButtonRect} : std::vector<Rect>{};
    EXPECT_EQ(f.host.Invalidated(), expected);
  }
}

}  // namespace
