/*
 * Checks cropping, creating, blending, copying and premultiplying of four-channel pictures against
 * pixels written out by hand. Inputs are built from literal pixels or numbered by position, and
 * results are read back pixel by pixel and compared with an expected list, so a stray write inside
 * the picture fails as surely as a wrong value. Numbered and N must keep the same formula, since
 * one fills the sources and the other names those pixels in the expected lists. The tests share no
 * state, and the extreme int coordinates in the tables guard the size and clipping arithmetic.
 */
#include "picture/bitmap_helpers.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "pictures.h"

namespace {

// Fills the picture row by row from the top left, four bytes a pixel with no gap between rows. The
// list may be shorter than the picture, which leaves the remaining pixels as the constructor made
// them, but it must not be longer, because nothing here checks the end of the buffer.
Picture MakePicture(int width, int height, const std::vector<Pixel>& pixels) {
  Picture picture(width, height);
  for (size_t i = 0; i < pixels.size(); ++i) {
    for (int c = 0; c < 4; ++c) picture.Data()[i * 4 + c] = pixels[i][c];
  }
  return picture;
}

// Every pixel different and every channel different, alpha included.
Picture Numbered(int width, int height) {
  // The values are distinct only while they fit a byte: pixel 62 ends at 252, and pixel 63 would
  // wrap its last channel to 0. The largest picture made this way here is 4 x 4, whose last pixel
  // is {61, 62, 63, 64}.
  std::vector<Pixel> pixels;
  for (int i = 0; i < width * height; ++i) {
    pixels.push_back({static_cast<uint8_t>(4 * i + 1), static_cast<uint8_t>(4 * i + 2), static_cast<uint8_t>(4 * i + 3),
                      static_cast<uint8_t>(4 * i + 4)});
  }
  return MakePicture(width, height, pixels);
}

// Lists the pixels in the same row order that MakePicture takes, so the two are inverses. An empty
// picture should be checked by IsEmpty rather than by this list.
std::vector<Pixel> AllPixels(const Picture& picture) {
  std::vector<Pixel> out;
  for (int y = 0; y < picture.Height(); ++y) {
    for (int x = 0; x < picture.Width(); ++x) out.push_back(At(picture, x, y));
  }
  return out;
}

constexpr Pixel kClear{0, 0, 0, 0};

Pixel N(int i) {  // pixel i of Numbered()
  return {static_cast<uint8_t>(4 * i + 1), static_cast<uint8_t>(4 * i + 2), static_cast<uint8_t>(4 * i + 3),
          static_cast<uint8_t>(4 * i + 4)};
}

// The result has the size of the rectangle, not of its overlap with the source, and what lies
// outside the source comes out as zeros. With {-1, -1, 1, 1} the source's corner lands at (1, 1)
// of a 2 x 2 result, which is index 3 of the list.
TEST(CropBitmap, CopiesTheRectangleWithAllFourChannels) {
  const Picture source = Numbered(3, 2);  // pixels 0 1 2 / 3 4 5
  const struct {
    const char* what;
    Rect rect;
    int width, height;
    std::vector<Pixel> pixels;
  } cases[] = {
      {"identity", {0, 0, 3, 2}, 3, 2, {N(0), N(1), N(2), N(3), N(4), N(5)}},
      {"inner part", {1, 1, 3, 2}, 2, 1, {N(4), N(5)}},
      {"one column", {2, 0, 3, 2}, 1, 2, {N(2), N(5)}},
      {"reaching past left and top", {-1, -1, 1, 1}, 2, 2, {kClear, kClear, kClear, N(0)}},
      {"reaching past right and bottom", {2, 1, 4, 3}, 2, 2, {N(5), kClear, kClear, kClear}},
      {"wholly outside", {10, 10, 12, 11}, 2, 1, {kClear, kClear}},
      {"wholly outside, negative", {-5, -5, -3, -4}, 2, 1, {kClear, kClear}},
  };
  for (const auto& c : cases) {
    Picture destination;
    CropBitmap(destination, source, c.rect);
    // The size is asserted first, since a pixel list alone cannot tell 2 x 1 from 1 x 2.
    ASSERT_EQ(destination.Width(), c.width) << c.what;
    ASSERT_EQ(destination.Height(), c.height) << c.what;
    EXPECT_EQ(AllPixels(destination), c.pixels) << c.what;
  }
}

// Rectangles that give no usable size must empty the destination. The extreme ones need wider
// arithmetic than int: INT_MAX - INT_MIN is 2^32 - 1, and INT_MAX * INT_MAX cut to 32 bits is 1,
// which would pass for a tiny picture.
TEST(CropBitmap, SizeRules) {
  const Picture source = Numbered(4, 4);
  const struct {
    const char* what;
    Rect rect;
  } emptyCases[] = {
      {"zero width", {2, 0, 2, 3}},
      {"zero height", {0, 1, 3, 1}},
      {"negative width", {3, 0, 1, 2}},
      {"negative height", {0, 3, 2, 1}},
      {"too large", {0, 0, 8193, 8193}},
      {"width overflowing int", {INT_MIN, 0, INT_MAX, 1}},
      {"height overflowing int", {0, INT_MIN, 1, INT_MAX}},
      {"largest int rectangle", {0, 0, INT_MAX, INT_MAX}},
  };
  for (const auto& c : emptyCases) {
    // Starts with pixels in it, so that an empty result proves the crop cleared the old content.
    Picture destination = Numbered(2, 2);
    CropBitmap(destination, source, c.rect);
    EXPECT_TRUE(destination.IsEmpty()) << c.what;
  }
}

// Differs from an empty rectangle, which clears the destination: with no source to crop from, the
// earlier pixels stay.
TEST(CropBitmap, AnEmptySourceLeavesTheDestinationAsItWas) {
  Picture destination = Numbered(2, 1);
  CropBitmap(destination, Picture(), {0, 0, 2, 1});
  EXPECT_EQ(AllPixels(destination), (std::vector<Pixel>{N(0), N(1)}));
}

TEST(CropBitmap, ASecondCropReplacesTheFirst) {
  const Picture big = Numbered(4, 3);
  Picture destination;
  CropBitmap(destination, big, {0, 0, 4, 3});
  // The second result is smaller than the first, so leftover size or pixels from the 4 x 3 crop
  // would show. Column 1 of a 2 x 2 source holds pixels 1 and 3.
  CropBitmap(destination, Numbered(2, 2), {1, 0, 2, 2});
  ASSERT_EQ(destination.Width(), 1);
  ASSERT_EQ(destination.Height(), 2);
  EXPECT_EQ(AllPixels(destination), (std::vector<Pixel>{N(1), N(3)}));
}

// The limit is on the number of pixels as well as on the sign of the sides: 4096 x 2048 is
// 8,388,608 pixels and is made, while one more row, 8,392,704 pixels, gives an empty picture. A
// long side alone is no obstacle, as 8192 x 1 shows.
TEST(CreateDib32, MakesATransparentPictureOfTheSize) {
  const struct {
    int width, height;
    bool empty;
  } cases[] = {
      {3, 2, false},       {1, 1, false},      {8192, 1, false},
      {0, 5, true},        {5, 0, true},       {-1, 5, true},
      {5, -1, true},       {8193, 8192, true}, {INT_MAX, INT_MAX, true},
      {4096, 2048, false}, {4096, 2049, true}, {8000, 8000, true},
  };
  for (const auto& c : cases) {
    const Picture picture = CreateDib32(c.width, c.height);
    EXPECT_EQ(picture.IsEmpty(), c.empty) << c.width << "x" << c.height;
    if (c.empty) continue;
    EXPECT_EQ(picture.Width(), c.width);
    EXPECT_EQ(picture.Height(), c.height);
    // ASSERT stops at the first wrong pixel; with EXPECT the largest case could report over eight
    // million failures.
    for (const Pixel& p : AllPixels(picture)) ASSERT_EQ(p, kClear);
  }
}

// The formula applies to alpha as to the colours: in the first case 128 + 255 * 127 / 255 gives
// 255, so an opaque destination stays opaque.
TEST(AlphaBlend, PremultipliedSourceOverWithRoundedDivision) {
  // Worked by hand: dst' = src + round(dst * (255 - srcAlpha) / 255).
  const struct {
    const char* what;
    Pixel source, destination, expected;
  } cases[] = {
      // 200 * 127 / 255 = 99.6 rounds to 100 (rounding down would give 199).
      {"half-transparent over opaque", {100, 50, 25, 128}, {200, 200, 200, 255}, {200, 150, 125, 255}},
      // 128 * 55 / 255 = 27.6 -> 28; 7 * 55 / 255 = 1.51 -> 2; 255 * 55 / 255 = 55 exactly.
      {"mostly opaque", {60, 60, 60, 200}, {255, 128, 7, 255}, {115, 88, 62, 255}},
      // 1 * 191 / 255 = 0.75 -> 1; 3 * 191 / 255 = 2.25 -> 2; 2 * 191 / 255 = 1.498 -> 1.
      {"over a transparent destination", {0, 0, 0, 64}, {3, 1, 2, 0}, {2, 1, 1, 64}},
      {"opaque source replaces", {10, 20, 30, 255}, {200, 100, 50, 255}, {10, 20, 30, 255}},
      {"transparent source keeps", {0, 0, 0, 0}, {1, 2, 3, 4}, {1, 2, 3, 4}},
      {"alpha 1 over white", {0, 0, 0, 1}, {255, 255, 255, 255}, {254, 254, 254, 255}},
      // A colour above its alpha is not premultiplied; the sum saturates.
      {"not premultiplied saturates", {255, 0, 0, 0}, {10, 20, 30, 40}, {255, 20, 30, 40}},
  };
  for (const auto& c : cases) {
    Picture destination = MakePicture(1, 1, {c.destination});
    // A single pixel at the origin keeps clipping out of these cases, leaving only the arithmetic.
    AlphaBlend(destination, {0, 0}, MakePicture(1, 1, {c.source}), {0, 0, 1, 1});
    EXPECT_EQ(At(destination, 0, 0), c.expected) << c.what;
  }
}

// Clipping is shared by AlphaBlend and CopyPicture; an opaque source makes both
// give the same pixels, so one table serves both.
TEST(BlendAndCopy, ClipToBothPictures) {
  // Marks destination pixels that must stay untouched. Its alpha is not 255, so it also differs
  // from the source pixels in that channel.
  const Pixel o{9, 9, 9, 9};
  const Picture opaque = MakePicture(2, 2, {{1, 1, 1, 255}, {2, 2, 2, 255}, {3, 3, 3, 255}, {4, 4, 4, 255}});
  const Pixel p1{1, 1, 1, 255}, p2{2, 2, 2, 255}, p3{3, 3, 3, 255}, p4{4, 4, 4, 255};
  const struct {
    const char* what;
    Point at;
    Rect sourceRect;
    std::vector<Pixel> expected;  // 3 x 2 destination
  } cases[] = {
      {"inside", {1, 0}, {0, 0, 2, 2}, {o, p1, p2, o, p3, p4}},
      {"past the right edge", {2, 0}, {0, 0, 2, 2}, {o, o, p1, o, o, p3}},
      {"past the bottom edge", {0, 1}, {0, 0, 2, 2}, {o, o, o, p1, p2, o}},
      {"negative point", {-1, -1}, {0, 0, 2, 2}, {p4, o, o, o, o, o}},
      {"part of the source", {0, 0}, {1, 0, 2, 2}, {p2, o, o, p4, o, o}},
      {"source rectangle past the source", {0, 0}, {-1, 0, 3, 1}, {o, p1, p2, o, o, o}},
      {"source rectangle past the bottom", {0, 0}, {0, 1, 1, 5}, {p3, o, o, o, o, o}},
      {"wholly outside the destination", {3, 0}, {0, 0, 2, 2}, {o, o, o, o, o, o}},
      {"wholly outside the source", {0, 0}, {2, 2, 4, 4}, {o, o, o, o, o, o}},
      {"inverted rectangle", {0, 0}, {2, 0, 0, 2}, {o, o, o, o, o, o}},
      {"extreme point", {INT_MAX, INT_MIN}, {0, 0, 2, 2}, {o, o, o, o, o, o}},
      // Source pixel (0, 0) lands at at - sourceRect's corner: here (0, 0).
      {"extreme rectangle and point", {INT_MIN, INT_MIN}, {INT_MIN, INT_MIN, INT_MAX, INT_MAX}, {p1, p2, o, p3, p4, o}},
      // ... and here 2^31 pixels to the right and below.
      {"extreme rectangle at zero", {0, 0}, {INT_MIN, INT_MIN, INT_MAX, INT_MAX}, {o, o, o, o, o, o}},
      {"huge rectangle from zero", {0, 0}, {0, 0, INT_MAX, INT_MAX}, {p1, p2, o, p3, p4, o}},
  };
  for (const auto& c : cases) {
    // Each operation gets its own fresh destination, so a fault in the blend cannot hide one in
    // the copy.
    Picture blended = MakePicture(3, 2, std::vector<Pixel>(6, o));
    AlphaBlend(blended, c.at, opaque, c.sourceRect);
    EXPECT_EQ(AllPixels(blended), c.expected) << "blend " << c.what;
    Picture copied = MakePicture(3, 2, std::vector<Pixel>(6, o));
    CopyPicture(copied, c.at, opaque, c.sourceRect);
    EXPECT_EQ(AllPixels(copied), c.expected) << "copy " << c.what;
  }
}

// Blending this pixel would have given {10, 11, 12, 9}, as alpha 0 keeps the whole destination and
// adds the source colours. The second pixel shows that the copy stops at the rectangle's edge.
TEST(CopyPicture, OverwritesEveryChannelEvenWithTransparentPixels) {
  Picture destination = MakePicture(2, 1, {{9, 9, 9, 9}, {9, 9, 9, 9}});
  CopyPicture(destination, {0, 0}, MakePicture(1, 1, {{1, 2, 3, 0}}), {0, 0, 1, 1});
  EXPECT_EQ(AllPixels(destination), (std::vector<Pixel>{{1, 2, 3, 0}, {9, 9, 9, 9}}));
}

// Covers an empty picture on either side: an empty destination does not grow to hold the source,
// and an empty source leaves the destination's pixel alone.
TEST(BlendAndCopy, EmptyPicturesAreNoOps) {
  Picture empty;
  AlphaBlend(empty, {0, 0}, Numbered(2, 2), {0, 0, 2, 2});
  CopyPicture(empty, {0, 0}, Numbered(2, 2), {0, 0, 2, 2});
  EXPECT_TRUE(empty.IsEmpty());
  Picture destination = Numbered(1, 1);
  AlphaBlend(destination, {0, 0}, Picture(), {0, 0, 1, 1});
  CopyPicture(destination, {0, 0}, Picture(), {0, 0, 1, 1});
  EXPECT_EQ(At(destination, 0, 0), N(0));
}

// Rounds down where AlphaBlend rounds to nearest: 128 * 127 / 255 = 63.75 becomes 63 here. Alpha
// itself is left unchanged, and alpha 0 wipes the colour.
TEST(Premultiply, ScalesColourByAlphaRoundingDown) {
  const struct {
    Pixel straight, premultiplied;
  } cases[] = {
      {{200, 100, 50, 128}, {100, 50, 25, 128}},
      {{200, 100, 50, 255}, {200, 100, 50, 255}},
      {{200, 100, 50, 0}, {0, 0, 0, 0}},
      {{255, 255, 255, 1}, {1, 1, 1, 1}},
      // 254 * 127 / 255 = 126.5 -> 126; 128 * 127 / 255 = 63.75 -> 63; 1 * 127 / 255 -> 0.
      {{254, 1, 128, 127}, {126, 0, 63, 127}},
      {{0, 0, 0, 77}, {0, 0, 0, 77}},
  };
  std::vector<Pixel> straight, expected;
  for (const auto& c : cases) {
    straight.push_back(c.straight);
    expected.push_back(c.premultiplied);
  }
  // All cases in one picture: every pixel is converted, none is skipped.
  Picture picture = MakePicture(static_cast<int>(straight.size()), 1, straight);
  Premultiply(picture);
  EXPECT_EQ(AllPixels(picture), expected);

  // The same pixels stacked one to a row check the step from row to row, which the single-row
  // picture never takes.
  Picture tall = MakePicture(1, static_cast<int>(straight.size()), straight);
  Premultiply(tall);
  EXPECT_EQ(AllPixels(tall), expected);
}

}  // namespace
