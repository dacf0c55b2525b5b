#include <gtest/gtest.h>

#include <vector>

#include "picture/scaled_blend.h"
#include "pictures.h"

namespace {

TEST(BlendScaled, SourceOverWithPerPixelAlpha) {
  struct Case {
    Pixel destination;
    Pixel source;
    Pixel result;
  };
  // Sources are premultiplied, so a channel becomes source + destination * (255 - alpha) / 255. In
  // the third case blue is 64 + 200 * 127 / 255, about 164.
  const std::vector<Case> cases = {
      {{10, 20, 30, 255}, {1, 2, 3, 255}, {1, 2, 3, 255}},
      {{10, 20, 30, 255}, {0, 0, 0, 0}, {10, 20, 30, 255}},
      {{200, 100, 50, 255}, {64, 0, 128, 128}, {164, 50, 153, 255}},
      {{0, 0, 0, 0}, {64, 0, 128, 128}, {64, 0, 128, 128}},
  };
  for (const auto& c : cases) {
    Picture destination = Solid(3, 3, c.destination);
    BlendScaled(destination, {0, 0, 3, 3}, Solid(3, 3, c.source));
    EXPECT_EQ(At(destination, 1, 1), c.result);
  }
}

TEST(BlendScaled, OwnSizeIsAnExactCopyAndClippedToTheDestination) {
  Picture source(3, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) Set(source, x, y, {static_cast<uint8_t>(x * 40), static_cast<uint8_t>(y * 90), 7, 255});
  Picture destination(4, 4);
  // Columns 2 to 4 and rows 3 to 4 are asked for, but only the source's top row and first two
  // columns fit.
  BlendScaled(destination, {2, 3, 5, 5}, source);
  EXPECT_EQ(At(destination, 2, 3), (Pixel{0, 0, 7, 255}));
  EXPECT_EQ(At(destination, 3, 3), (Pixel{40, 0, 7, 255}));
  EXPECT_EQ(At(destination, 1, 3), (Pixel{0, 0, 0, 0}));
  EXPECT_EQ(At(destination, 2, 2), (Pixel{0, 0, 0, 0}));

  Picture shifted(4, 4);
  // A negative origin skips source pixels instead of moving the picture: destination (0, 0) takes
  // source (1, 1).
  BlendScaled(shifted, {-1, -1, 2, 1}, source);
  EXPECT_EQ(At(shifted, 0, 0), (Pixel{40, 90, 7, 255}));
  EXPECT_EQ(At(shifted, 1, 0), (Pixel{80, 90, 7, 255}));
  EXPECT_EQ(At(shifted, 2, 0), (Pixel{0, 0, 0, 0}));
}

TEST(BlendScaled, BilinearBetweenPixelCentres) {
  Picture source(2, 1);
  Set(source, 0, 0, {0, 0, 0, 255});
  Set(source, 1, 0, {200, 200, 200, 255});
  Picture destination(4, 1);
  BlendScaled(destination, {0, 0, 4, 1}, source);
  // Centres at 0.5, 1.5, 2.5, 3.5 map to -0.25, 0.25, 0.75, 1.25 in the source.
  EXPECT_EQ(At(destination, 0, 0)[0], 0);
  // A quarter of the way from 0 to 200; the outer pixels map beyond the end centres and take the
  // edge value.
  EXPECT_EQ(At(destination, 1, 0)[0], 50);
  EXPECT_EQ(At(destination, 2, 0)[0], 150);
  EXPECT_EQ(At(destination, 3, 0)[0], 200);
}

TEST(BlendScaled, EmptyInputsDrawNothing) {
  const Pixel grey = {9, 9, 9, 255};
  // In order: no width, right and bottom before left and top, wholly outside, and ending exactly
  // at the left edge.
  for (const Rect target : {Rect{0, 0, 0, 3}, Rect{2, 2, 1, 1}, Rect{5, 5, 9, 9}, Rect{-4, 0, 0, 3}}) {
    Picture destination = Solid(3, 3, grey);
    BlendScaled(destination, target, Solid(2, 2, {1, 1, 1, 255}));
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 3; ++x) EXPECT_EQ(At(destination, x, y), grey);
  }
  Picture destination = Solid(3, 3, grey);
  BlendScaled(destination, {0, 0, 3, 3}, Picture());
  EXPECT_EQ(At(destination, 1, 1), grey);
}

}  // namespace
