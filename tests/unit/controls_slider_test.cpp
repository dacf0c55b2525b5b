/*
 * Checks a horizontal slider through the control layer: where the thumb and the filled track are
 * painted, how hover, press and wheel act, and how range and picture changes take effect.
 * SliderFixture gives each part and state its own colour, and the tests read single columns from a
 * painted frame. A wheel turn does not move the slider; it posts a proposed position that reaches
 * the owner once the host's queue is drained. Position and range affect each other, so the order
 * of SetRange and SetPos matters in these tests.
 */
#include <gtest/gtest.h>

#include "controls/png_hslider_bar.h"
#include "controls_fixture.h"

namespace {

// Track rows 0 and 1 hold the thumb (2 pixels high); rows 2 and 3 show the track alone.
constexpr int kTrackH = 4;
constexpr int kThumbH = 2;

struct SliderFixture : LayerFixture {
  SliderFixture(int width, int thumbWidth) {
    host.MoveWindow(Rect{0, 0, 400, 50});
    layer.Add(slider);
    // The left edge is at 0, so a column of the frame is also a column of the slider.
    slider.Create(Rect{0, 10, width, 10 + kTrackH});
    slider.SetTrackPictures(Solid(width, kTrackH, kRed), Solid(width, kTrackH, kGreen), Solid(width, kTrackH, kGray));
    const Picture normal = Solid(thumbWidth, kThumbH, kBlue);
    const Picture over = Solid(thumbWidth, kThumbH, kCyan);
    const Picture disable = Solid(thumbWidth, kThumbH, kYellow);
    slider.SetThumbPictures(&normal, &over, &disable);
    slider.SetBackground(Solid(400, 50, kMagenta));
  }

  Picture Frame() {
    Picture frame = Solid(400, 50, kOrange);
    layer.Paint(frame, Rect{0, 0, 400, 50});
    return frame;
  }
  Pixel ThumbRow(const Picture& frame, int x) { return At(frame, x, 10); }
  // Row 13, the last of the track; the thumb covers rows 10 and 11 only, so this row shows the
  // filled part even beneath the thumb.
  Pixel TrackRow(const Picture& frame, int x) { return At(frame, x, 10 + kTrackH - 1); }

  CPngHSliderBar slider;
};

// The thumb's left edge is (width - thumb) * (value - minimum) / (maximum - minimum), cut to a
// whole number: 281 * 50 / 100 = 140.5 gives 140. The filled part ends half a thumb further, at
// 140 + 10 = 150. An empty range puts the thumb at 0.
TEST(CPngHSliderBarPaint, ThumbAndFilledTrackFollowTheValueTruncated) {
  const struct {
    const char* what;
    int width, thumb, minimum, maximum, value;
    int thumbLeft;  // x = tx
    int filledEnd;  // x + thumb / 2
  } cases[] = {
      {"half way: 140.5 truncated", 301, 20, 0, 100, 50, 140, 150},
      {"at the minimum", 301, 20, 0, 100, 0, 0, 10},
      {"at the maximum, exact", 301, 20, 0, 100, 100, 281, 291},
      {"at the maximum, one short in single precision", 73, 20, 0, 100, 100, 52, 62},
      {"past the maximum: not clamped", 301, 20, 0, 100, 101, 283, 293},
      {"offset range", 301, 20, 50, 150, 100, 140, 150},
      {"odd thumb width", 301, 21, 0, 100, 50, 140, 150},
      {"empty range: left edge", 301, 20, 7, 7, 7, 0, 10},
  };
  for (const auto& c : cases) {
    SliderFixture f(c.width, c.thumb);
    // The range must come first: SetRange pulls the value into the range, so a 101 set earlier
    // would become 100 and the case past the maximum would be lost.
    f.slider.SetRange(c.minimum, c.maximum);
    f.slider.SetPos(c.value);
    const Picture frame = f.Frame();
    for (int x = 0; x < c.width; ++x) {
      const bool thumb = x >= c.thumbLeft && x < c.thumbLeft + c.thumb;
      ASSERT_EQ(f.ThumbRow(frame, x), thumb ? kBlue : x < c.filledEnd ? kGreen : kRed) << c.what << " column " << x;
      ASSERT_EQ(f.TrackRow(frame, x), x < c.filledEnd ? kGreen : kRed) << c.what << " column " << x;
    }
    EXPECT_EQ(f.ThumbRow(frame, c.width), kOrange) << c.what << ": nothing beyond the slider";
  }
}

// A disabled slider shows no filled part: the whole track is grey, with the thumb still at 140 to
// 159.
TEST(CPngHSliderBarPaint, DisabledDrawsTheDisabledTrackAndThumb) {
  SliderFixture f(301, 20);
  f.slider.SetRange(0, 100);
  f.slider.SetPos(50);
  f.slider.EnableWindow(false);
  const Picture frame = f.Frame();
  for (int x = 0; x < 301; ++x) {
    ASSERT_EQ(f.TrackRow(frame, x), kGray) << x;
    ASSERT_EQ(f.ThumbRow(frame, x), x >= 140 && x < 160 ? kYellow : kGray) << x;
  }
  f.slider.EnableWindow(true);
  EXPECT_EQ(f.TrackRow(f.Frame(), 0), kGreen);
}

TEST(CPngHSliderBarPaint, MissingPicturesShowTheBackground) {
  SliderFixture f(100, 10);
  CPngHSliderBar bare;
  // The fixture's slider covers the same rectangle and would paint there as well.
  f.slider.ShowWindow(false);
  f.layer.Add(bare);
  bare.Create(Rect{0, 10, 100, 14});
  bare.SetBackground(Numbered(400, 50));
  const Picture frame = f.Frame();
  // Compared at the same x and y, so the background lines up with the client area and not with the
  // slider's own corner.
  const Picture background = Numbered(400, 50);
  for (int y = 10; y < 14; ++y) {
    for (int x = 0; x < 100; ++x) ASSERT_EQ(At(frame, x, y), At(background, x, y)) << x << "," << y;
  }
}

TEST(CPngHSliderBarPaint, OverThumbWhileHovered) {
  const struct {
    bool active;
    Pixel thumb;
  } cases[] = {{true, kCyan}, {false, kBlue}};
  for (const auto& c : cases) {
    SliderFixture f(301, 20);
    f.host.SetActive(c.active);
    f.host.Invalidated().clear();
    f.layer.OnMouseMove(Point{5, 11}, false);
    EXPECT_EQ(f.ThumbRow(f.Frame(), 0), c.thumb);
    EXPECT_FALSE(f.host.Invalidated().empty()) << "every movement repaints";
    // Row 30 is below the slider, which ends at row 14.
    f.layer.OnMouseMove(Point{5, 30}, false);  // the dialog's surface
    EXPECT_EQ(f.ThumbRow(f.Frame(), 0), kBlue);
    EXPECT_EQ(f.layer.Capture(), nullptr);
  }
}

// A click far from the thumb does not move it: the position stays 30 and nothing is posted. The
// capture stays with the slider even after the release.
TEST(CPngHSliderBarInput, PressRepaintsAndCapturesWithoutChangingAnything) {
  SliderFixture f(301, 20);
  f.slider.SetRange(0, 100);
  f.slider.SetPos(30);
  f.host.Invalidated().clear();
  EXPECT_TRUE(f.layer.OnMouseDown(Point{200, 11}, MouseButton::kLeft, false));
  EXPECT_TRUE(f.layer.OnMouseUp(Point{200, 11}, MouseButton::kLeft));
  EXPECT_EQ(f.host.DrainPosted(), 0);
  EXPECT_EQ(f.slider.Pos(), 30);
  EXPECT_EQ(f.layer.Capture(), &f.slider);
  EXPECT_FALSE(f.host.Invalidated().empty());
}

// A delta above 0 proposes one more, anything else one less, so 0 turns 50 into 49. The proposal
// is then limited: from 101 upwards it becomes 100, not 102.
TEST(CPngHSliderBarInput, WheelPostsTheNeighbourLimitedToTheRange) {
  const struct {
    int value, minimum, maximum, delta, proposed;
  } cases[] = {
      {50, 0, 100, 120, 51},   {50, 0, 100, -120, 49}, {50, 0, 100, 0, 49},
      {100, 0, 100, 120, 100}, {0, 0, 100, -120, 0},   {101, 0, 100, 120, 100},
  };
  for (const auto& c : cases) {
    SliderFixture f(301, 20);
    f.slider.SetRange(c.minimum, c.maximum);
    f.slider.SetPos(c.value);
    EXPECT_TRUE(f.layer.OnMouseWheel(Point{10, 11}, c.delta)) << c.value << " " << c.delta;
    EXPECT_TRUE(f.owner.positions.empty()) << "posted, not sent";
    EXPECT_EQ(f.host.DrainPosted(), 1);
    const std::vector<std::pair<int, int>> expected{{c.proposed, kSliderControlId}};
    EXPECT_EQ(f.owner.positions, expected) << c.value << " " << c.delta;
    EXPECT_EQ(f.slider.Pos(), c.value) << "the owner decides";
  }
}

// The repaint depends on the bounds and not on the value: with 0..10 the value goes from -5 to 0
// without one. For the reversed range 20..10 the value 50 ends at 10.
TEST(CPngHSliderBarRange, BringsTheValueIntoTheRangeAndRepaintsOnAChangedBound) {
  const struct {
    int value, minimum, maximum, after;
    bool repaint;
  } cases[] = {
      {5, 0, 10, 5, false},  {5, 0, 100, 5, true},   {150, 0, 100, 100, true},
      {-5, 0, 10, 0, false}, {50, 20, 10, 10, true}, {3, 3, 3, 3, true},
  };
  for (const auto& c : cases) {
    SliderFixture f(301, 20);
    f.slider.SetPos(c.value);
    f.host.Invalidated().clear();
    f.slider.SetRange(c.minimum, c.maximum);
    EXPECT_EQ(f.slider.Pos(), c.after) << c.value << " " << c.minimum << ".." << c.maximum;
    EXPECT_EQ(!f.host.Invalidated().empty(), c.repaint) << c.value << " " << c.minimum << ".." << c.maximum;
  }
}

TEST(CPngHSliderBarPictures, AMissingThumbArgumentKeepsTheOldThumb) {
  SliderFixture f(301, 20);
  const Picture wider = Solid(30, kThumbH, kWhite);
  f.slider.SetThumbPictures(nullptr, &wider, nullptr);
  Picture frame = f.Frame();
  EXPECT_EQ(f.ThumbRow(frame, 19), kBlue);
  EXPECT_EQ(f.ThumbRow(frame, 20), kRed);  // still 20 wide: the size is the normal thumb's
  const Picture empty;
  // An empty picture is not the same as null: it replaces the thumb. With no width left, the
  // filled part ends at 0 + 0 / 2 = 0, so column 0 shows the plain track.
  f.slider.SetThumbPictures(&empty, nullptr, nullptr);  // failed to load: no thumb
  frame = f.Frame();
  EXPECT_EQ(f.ThumbRow(frame, 0), kRed);
}

}  // namespace
