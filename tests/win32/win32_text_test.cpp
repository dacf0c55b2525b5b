// GDI+ text drawn into the core's premultiplied picture under Wine.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/win32/text.h"
#include "render_test_paths.h"

namespace {

// The bounding box of the drawn pixels, edges included, and each distinct colour found at full
// alpha. It starts inside out, so `right` stays -1 when nothing was drawn, and Width means
// something only after a pixel was found.
struct Ink {
  int left = 1 << 30, right = -1, top = 1 << 30, bottom = -1;
  std::vector<std::vector<uint8_t>> opaque;
  int Width() const { return right - left + 1; }
};

// Draws into a fresh picture and scans it for ink. Smoothed edges widen the box, but only pixels
// at alpha 255 give a colour, since there the premultiplied value equals the plain one.
Ink Draw(Win32TextRenderer& renderer, const WString& font, const Rect& rect, TextAlign align, uint32_t colour,
         const WString& text) {
  Picture picture(240, 80);
  renderer.RenderText(picture, TextStyle{font, 22, align, colour}, rect, text);
  Ink ink;
  for (int y = 0; y < picture.Height(); ++y)
    for (int x = 0; x < picture.Width(); ++x) {
      const uint8_t* p = picture.Row(y) + x * 4;
      if (p[3] == 0) continue;
      // A premultiplied channel cannot exceed its alpha: full red at alpha 128 is stored as 128,
      // and 255 there would mean straight alpha.
      EXPECT_LE(std::max({p[0], p[1], p[2]}), p[3]) << "premultiplied";
      ink.left = std::min(ink.left, x), ink.right = std::max(ink.right, x);
      ink.top = std::min(ink.top, y), ink.bottom = std::max(ink.bottom, y);
      if (p[3] == 255 &&
          std::find(ink.opaque.begin(), ink.opaque.end(), std::vector<uint8_t>{p[0], p[1], p[2]}) == ink.opaque.end())
        ink.opaque.push_back({p[0], p[1], p[2]});
    }
  return ink;
}

TEST(Win32Text, DrawsWithTheSkinFontFileInsideTheRectangle) {
  Win32TextRenderer renderer;
  ASSERT_TRUE(renderer.Startup());
  const WString mono = WinePath("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf");
  const Rect rect{20, 10, 220, 70};
  struct Case {
    TextAlign align;
    uint32_t colour;
    std::vector<uint8_t> bgr;
  };
  // The colour has red in its low byte, so 0x0000FF is expected as blue 0, green 0, red 255.
  for (const Case& c :
       {Case{TextAlign::kNear, 0x0000FF, {0, 0, 255}}, Case{TextAlign::kFar, 0x999999, {0x99, 0x99, 0x99}}}) {
    const Ink ink = Draw(renderer, mono, rect, c.align, c.colour, u"HHHH");
    ASSERT_GE(ink.right, 0);
    EXPECT_GE(ink.left, rect.left);
    EXPECT_LT(ink.right, rect.right);
    // The rectangle's middle is 40, so the ink's may lie from 36 to 44.
    EXPECT_NEAR((ink.top + ink.bottom) / 2.0, (rect.top + rect.bottom) / 2.0, 4.0);
    ASSERT_EQ(ink.opaque.size(), 1u);
    EXPECT_EQ(ink.opaque[0], c.bgr);
    if (c.align == TextAlign::kFar) {
      // With the right edge at 220 and exclusive, the last ink column must be 212 to 219.
      EXPECT_GE(ink.right, rect.right - 8);
    } else {
      EXPECT_LE(ink.left, rect.left + 8);
    }
  }
  // Monospaced: a row of narrow letters is about as wide as a row of wide ones.
  const Ink narrow = Draw(renderer, mono, {0, 0, 240, 80}, TextAlign::kNear, 0xFFFFFF, u"iiiiiiii");
  const Ink wide = Draw(renderer, mono, {0, 0, 240, 80}, TextAlign::kNear, 0xFFFFFF, u"MMMMMMMM");
  // A proportional fallback font would fail here, which shows that the font file was used. The
  // quarter of slack is for the ink of an "i", which does not fill its cell.
  EXPECT_GT(narrow.Width(), wide.Width() * 3 / 4);
  renderer.Shutdown();
}

}  // namespace
