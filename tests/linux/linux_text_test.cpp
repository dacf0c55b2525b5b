// The pango/cairo text backend drawing real glyphs into the core's picture.
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "platform/linux/text.h"

namespace {

// Text is drawn with LinuxTextRenderer and judged by its pixels alone, with no layout figures
// asked of pango. Draw builds a picture and a style and has the text rendered; InkOf then reduces
// the picture to a bounding box, pixel counts and the opaque colours, which the tests compare with
// the rectangle or with another drawing. This depends on a new Picture being fully transparent, so
// the test that fills its background first calls the renderer itself and reads the pixels
// directly. The reload test replaces fontconfig's current configuration, which the whole process
// shares.
const WString kMonoFont = u"/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";

// Bounding box of the pixels with any alpha, and what the fully covered ones hold.
struct Ink {
  // The box starts inside out, so the first pixel found sets all four sides. The right and bottom
  // sides are the last inked pixels themselves, unlike a Rect's, hence the + 1 in Width and
  // Height. With no ink Width() is -(1 << 30), so a size means something only when Any() holds.
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
  int pixels = 0;
  int partial = 0;
  // Distinct blue, green, red triples of the pixels with alpha 255. Edge pixels are left out
  // because their bytes vary with coverage.
  std::vector<std::vector<uint8_t>> opaqueColours;
  bool Any() const { return pixels > 0; }
  int Width() const { return right - left + 1; }
  int Height() const { return bottom - top + 1; }
};

Ink InkOf(const Picture& picture) {
  Ink ink;
  for (int y = 0; y < picture.Height(); ++y)
    for (int x = 0; x < picture.Width(); ++x) {
      const uint8_t* p = picture.Row(y) + x * 4;
      if (p[3] == 0) continue;
      ++ink.pixels;
      ink.left = std::min(ink.left, x);
      ink.right = std::max(ink.right, x);
      ink.top = std::min(ink.top, y);
      ink.bottom = std::max(ink.bottom, y);
      if (p[3] == 255) {
        std::vector<uint8_t> colour{p[0], p[1], p[2]};
        if (std::find(ink.opaqueColours.begin(), ink.opaqueColours.end(), colour) == ink.opaqueColours.end())
          ink.opaqueColours.push_back(colour);
      } else {
        ++ink.partial;
      }
    }
  return ink;
}

Ink Draw(LinuxTextRenderer& renderer, const WString& text, const Rect& rect, TextAlign align, uint32_t colour,
         float size = 22, const WString& font = kMonoFont, int width = 240, int height = 100) {
  Picture picture(width, height);
  TextStyle style;
  style.fontFile = font;
  style.emSizePixels = size;
  style.align = align;
  style.colorRef = colour;
  renderer.RenderText(picture, style, rect, text);
  return InkOf(picture);
}

TEST(LinuxText, DrawsOpaqueColourInsideTheRectangleAtEachAlignment) {
  LinuxTextRenderer renderer;
  const Rect rect{20, 10, 220, 70};
  struct Case {
    TextAlign align;
    uint32_t colour;
    std::vector<uint8_t> bgr;
  };
  // The style's colour has blue in its high byte and red in its low one, while a pixel's bytes run
  // blue, green, red: 0x0000FF must give {0, 0, 255} and 0xFF8000 {0xFF, 0x80, 0x00}. The grey
  // would look the same with the channels swapped, the other two would not.
  const std::vector<Case> cases = {
      {TextAlign::kNear, 0x0000FF, {0, 0, 255}},
      {TextAlign::kCenter, 0x999999, {0x99, 0x99, 0x99}},
      {TextAlign::kFar, 0xFF8000, {0xFF, 0x80, 0x00}},
  };
  for (const auto& c : cases) {
    const Ink ink = Draw(renderer, u"HHHH", rect, c.align, c.colour);
    ASSERT_TRUE(ink.Any());
    EXPECT_GE(ink.left, rect.left);
    EXPECT_LT(ink.right, rect.right);
    EXPECT_GE(ink.top, rect.top);
    EXPECT_LT(ink.bottom, rect.bottom);
    // Fully covered pixels must all hold the one text colour. This is an ASSERT because the next
    // line reads the first element.
    ASSERT_EQ(ink.opaqueColours.size(), 1u) << static_cast<int>(c.align);
    EXPECT_EQ(ink.opaqueColours[0], c.bgr);
    EXPECT_GT(ink.partial, 0) << "anti-aliased edges";
    // Vertically centred: the capitals' middle lies near the rectangle's middle.
    EXPECT_NEAR((ink.top + ink.bottom) / 2.0, (rect.top + rect.bottom) / 2.0, 4.0);
    // The slack allows for the blank space a glyph keeps beside its strokes. With this rectangle,
    // near text starts at 20 to 24, centred text has its middle within 3 of 120, and far text ends
    // at 215 to 219.
    switch (c.align) {
      case TextAlign::kNear: EXPECT_LE(ink.left, rect.left + 4); break;
      case TextAlign::kCenter: EXPECT_NEAR((ink.left + ink.right) / 2.0, (rect.left + rect.right) / 2.0, 3.0); break;
      case TextAlign::kFar: EXPECT_GE(ink.right, rect.right - 5); break;
    }
  }
}

TEST(LinuxText, BreaksAtCrLfAndWrapsInsideTheWidth) {
  LinuxTextRenderer renderer;
  const Rect wide{0, 0, 240, 100};
  const Ink one = Draw(renderer, u"Hello", wide, TextAlign::kNear, 0xFFFFFF);
  const Ink two = Draw(renderer, u"Hello \r\nHello", wide, TextAlign::kNear, 0xFFFFFF);
  // Two lines of ink span one line advance plus one letter height, and the advance is larger than
  // the letters, so the sum exceeds twice the single height. The equal width below shows that
  // neither the space before the break nor the CR leaves ink.
  EXPECT_GT(two.Height(), one.Height() * 2);
  EXPECT_EQ(two.Width(), one.Width());

  // The rectangle is 80 pixels wide and the 18 characters need about 13 pixels each, so the text
  // can't stay on one line.
  const Rect narrow{10, 0, 90, 100};
  const Ink wrapped = Draw(renderer, u"one two three four", narrow, TextAlign::kNear, 0xFFFFFF);
  EXPECT_LT(wrapped.right, narrow.right);
  EXPECT_GT(wrapped.Height(), one.Height() * 2);
}

TEST(LinuxText, TextOutsideTheRectangleIsClipped) {
  LinuxTextRenderer renderer;
  const Rect low{0, 0, 240, 8};
  const Ink ink = Draw(renderer, u"HHHH \r\nHHHH \r\nHHHH", low, TextAlign::kNear, 0xFFFFFF);
  EXPECT_LT(ink.bottom, 8);
}

TEST(LinuxText, UsesTheFontFilesFamilyAndFallsBackWithoutIt) {
  // mkdtemp writes the final name over the X's, so this has to be a writable array and not a
  // pointer to a literal.
  char folder[] = "/tmp/ht40q-text-XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const std::string notAFont = std::string(folder) + "/broken.ttf";
  // The temporary stream is closed at the end of the statement, so the content is on file before
  // the renderer opens it.
  std::ofstream(notAFont) << "this is no font";

  LinuxTextRenderer renderer;
  const Rect rect{0, 0, 240, 100};
  // In the monospaced skin font a row of narrow letters is as wide as a row of wide ones.
  const Ink monoNarrow = Draw(renderer, u"iiiiiiii", rect, TextAlign::kNear, 0xFFFFFF);
  const Ink monoWide = Draw(renderer, u"MMMMMMMM", rect, TextAlign::kNear, 0xFFFFFF);
  // Three quarters and not equality, because the box measures ink: the outer strokes of an i stand
  // further inside their cells than those of an M.
  EXPECT_GT(monoNarrow.Width(), monoWide.Width() * 3 / 4);
  // A path that doesn't exist, a file that is no font, and no path at all. Each must still draw,
  // and in a proportional font, where the row of i's is less than half as wide as the row of M's.
  for (const WString& fallback : {WString(u"/nonexistent/skins/Fonts/Skin.ttf"), Utf8ToUtf16(notAFont), WString()}) {
    const Ink narrow = Draw(renderer, u"iiiiiiii", rect, TextAlign::kNear, 0xFFFFFF, 22, fallback);
    const Ink wideRow = Draw(renderer, u"MMMMMMMM", rect, TextAlign::kNear, 0xFFFFFF, 22, fallback);
    ASSERT_TRUE(narrow.Any()) << Utf16ToUtf8(fallback);
    EXPECT_LT(narrow.Width(), wideRow.Width() / 2) << Utf16ToUtf8(fallback);
  }
  std::system(("rm -rf '" + std::string(folder) + "'").c_str());
}

// A desktop loads the fontconfig configuration again when fonts are installed; the
// font file is then added to the new one with the next text.
TEST(LinuxText, TheFontFileIsAddedAgainToAReloadedConfiguration) {
  const auto added = [] {
    // Only the application set is searched, since the same file may also be among the system's
    // fonts. The set can be null when nothing was added, and the string returned belongs to the
    // pattern, so it isn't freed.
    FcFontSet* fonts = FcConfigGetFonts(nullptr, FcSetApplication);
    for (int i = 0; fonts != nullptr && i < fonts->nfont; ++i) {
      FcChar8* file = nullptr;
      if (FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &file) == FcResultMatch &&
          Utf8ToUtf16(reinterpret_cast<const char*>(file)) == kMonoFont)
        return true;
    }
    return false;
  };
  LinuxTextRenderer renderer;
  const Rect rect{0, 0, 240, 100};
  ASSERT_TRUE(Draw(renderer, u"H", rect, TextAlign::kNear, 0xFFFFFF).Any());
  EXPECT_TRUE(added());
  // The new configuration starts without application fonts. The check after it proves that, so the
  // final one can't pass on the strength of the first drawing; the same renderer has to notice the
  // change.
  ASSERT_TRUE(FcInitReinitialize());
  ASSERT_FALSE(added());
  ASSERT_TRUE(Draw(renderer, u"H", rect, TextAlign::kNear, 0xFFFFFF).Any());
  EXPECT_TRUE(added());
}

TEST(LinuxText, EmSizeIsInPixels) {
  LinuxTextRenderer renderer;
  const Rect rect{0, 0, 240, 100};
  // Expected heights are about 8.8, 18.3 and 37.2 pixels. Were 12 taken as points at 96 dpi, the
  // letter would be 16 * 0.73 = 11.7 high and miss the tolerance.
  for (float size : {12.0f, 25.0f, 51.0f}) {
    const Ink ink = Draw(renderer, u"H", rect, TextAlign::kNear, 0xFFFFFF, size);
    // A capital of DejaVu is 0.73 em high.
    EXPECT_NEAR(ink.Height(), size * 0.73, 2.0) << size;
  }
}

TEST(LinuxText, DrawsOverAnOpaqueBackgroundWithoutTouchingItElsewhere) {
  LinuxTextRenderer renderer;
  Picture picture(100, 40);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 100; ++x) {
      uint8_t* p = picture.Row(y) + x * 4;
      p[0] = 0x40, p[1] = 0x30, p[2] = 0x20, p[3] = 255;
    }
  TextStyle style{kMonoFont, 20, TextAlign::kNear, 0xFFFFFF};
  // The rectangle covers the left half only, and ten letters are too wide for it, so the text
  // presses against the border at x = 50. Alpha must stay 255 everywhere: glyphs are blended over
  // the background and don't replace its alpha with their coverage.
  renderer.RenderText(picture, style, {0, 0, 50, 40}, u"HHHHHHHHHH");
  int white = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 100; ++x) {
      const uint8_t* p = picture.Row(y) + x * 4;
      EXPECT_EQ(p[3], 255);
      if (x >= 50) {
        EXPECT_EQ(p[0], 0x40);
      }
      if (p[0] == 255 && p[1] == 255 && p[2] == 255) ++white;
    }
  // Without this count a renderer that draws nothing would pass the checks above.
  EXPECT_GT(white, 20);
}

// As Windows measures a caption: the characters' advances in whole pixels,
// added up, in the installed face of the name, height and weight; no kerning.
TEST(LinuxText, ACaptionIsMeasuredAsItsCharactersAdvancesAddedUp) {
  LinuxTextRenderer renderer;
  const auto width = [&](const WString& text, int height = 20, int weight = 400) {
    return renderer.MeasureCaptionWidth(u"DejaVu Sans", height, weight, text);
  };
  EXPECT_EQ(width(u""), 0);
  // A kerned pair and a pair whose fractions of a pixel would add up to one more.
  for (const WString& pair : {WString(u"AV"), WString(u"To"), WString(u"ii")})
    EXPECT_EQ(width(pair), width(pair.substr(0, 1)) + width(pair.substr(1))) << Utf16ToUtf8(pair);
  EXPECT_GT(width(u"Next", 20, 700), width(u"Next", 20, 100));
  EXPECT_GT(width(u"Next", 40), width(u"Next", 20));
  // A character outside the basic plane is one character, and one the face lacks still has a width.
  EXPECT_GT(width(u"\U0001F600"), 0);
  EXPECT_EQ(width(u"\U0001F600\U0001F600"), 2 * width(u"\U0001F600"));
  // The window buttons' caption, a space: where their icons have always stood.
  EXPECT_EQ(width(u" ", 15, 100), 5);
}

}  // namespace
