// The default skin's focus outline can be seen on every control that takes the
// focus: its colour reaches 3:1 (the contrast asked of a non-text mark) against
// every pixel it covers, in each look the control can have while focused, with
// the faces decoded from the skin's own pictures and laid over the window's
// background as the buttons lay them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "controls/focus_cue.h"
#include "picture/bitmap_helpers.h"
#include "platform/linux/codepage.h"
#include "platform/linux/files.h"
#include "platform/linux/images.h"
#include "platform/linux/text.h"
#include "skin/skin_drawing.h"
#include "skin/skin_entries.h"
#include "skin/skin_load.h"

namespace {

const WString kModuleDirectory = Utf8ToUtf16(UPDATER_SOURCE_DIR "/");
const WString kSkins = kModuleDirectory + u"skins/";

double Channel(uint8_t value) {
  const double c = value / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// Relative luminance of an opaque pixel (blue, green, red) or of a COLORREF.
double Luminance(uint8_t blue, uint8_t green, uint8_t red) {
  return 0.2126 * Channel(red) + 0.7152 * Channel(green) + 0.0722 * Channel(blue);
}

double Contrast(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

TEST(FocusContrast, ContrastIsMeasuredAsForNonTextMarks) {
  // White on the old accent face #5AA7FF is 2.5:1; white on black 21:1.
  EXPECT_NEAR(Contrast(Luminance(255, 255, 255), Luminance(0xFF, 0xA7, 0x5A)), 2.5, 0.05);
  EXPECT_NEAR(Contrast(Luminance(255, 255, 255), Luminance(0, 0, 0)), 21.0, 1e-9);
}

class DefaultSkinFocus : public ::testing::Test {
 protected:
  void SetUp() override {
    layout_ = ReadSkinLayout(skin_, painter_, files_, kSkins);
    ASSERT_FALSE(layout_.background.IsEmpty());
    fontName_ = layout_.fontName;
  }

  Picture Load(const WString& name) {
    Picture picture;
    painter_.LoadPicture(kSkins + name, picture);
    EXPECT_FALSE(picture.IsEmpty()) << Utf16ToUtf8(name);
    return picture;
  }

  // The control's piece of the background with `layers` blended on it, each at its offset.
  Picture Face(const Rect& place, const std::vector<std::pair<Picture, Point>>& layers) {
    Picture face;
    CropBitmap(face, layout_.background, place);
    for (const auto& [picture, at] : layers)
      AlphaBlend(face, at, picture, Rect{0, 0, picture.Width(), picture.Height()});
    return face;
  }

  // The lowest contrast of `colour` against the pixels of `face` the outline covers.
  static double LowestContrast(const Picture& face, uint32_t colour) {
    const double outline =
        Luminance(static_cast<uint8_t>(colour >> 16), static_cast<uint8_t>(colour >> 8), static_cast<uint8_t>(colour));
    Picture marked = face;
    DrawFocusCue(marked, Rect{0, 0, face.Width(), face.Height()}, 0x000001);
    double lowest = 21;
    int covered = 0;
    for (int y = 0; y < face.Height(); ++y)
      for (int x = 0; x < face.Width(); ++x) {
        const uint8_t* before = face.Row(y) + x * 4;
        if (std::equal(before, before + 4, marked.Row(y) + x * 4)) continue;
        ++covered;
        lowest = std::min(lowest, Contrast(outline, Luminance(before[0], before[1], before[2])));
      }
    EXPECT_GT(covered, 0);
    return lowest;
  }

  LinuxFiles files_;
  LinuxCodepage codepage_;
  LinuxTextRenderer text_;
  LinuxImageDecoder images_;
  SkinFile skin_{files_, codepage_};
  WString fontName_;
  SkinPainter painter_{text_, images_, skin_, kModuleDirectory, u'/', fontName_, [] { return WString(); }};
  SkinLayout layout_;
};

TEST_F(DefaultSkinFocus, TheOutlineReachesThreeToOneOnEveryFaceItSitsOn) {
  EXPECT_EQ(layout_.focusCueColor, kDefaultFocusCueColor) << "the default skin names the default colour";
  const char16_t* const states[] = {u"_normal.png", u"_over.png", u"_down.png"};
  int faces = 0;
  for (const SkinControl& control : layout_.controls) {
    const Rect& place = control.place;
    for (const char16_t* state : states) {
      std::vector<std::vector<std::pair<Picture, Point>>> looks;
      if (control.key == u"8") {
        // The slider: the track, done and to do, with the knob at either end.
        const Picture knob = Load(control.pictureName + u"_bar" + state);
        for (const char16_t* track : {u"_normal.png", u"_down.png"})
          for (const int x : {0, place.Width() - knob.Width()})
            looks.push_back({{Load(control.pictureName + track), Point{0, 0}},
                             {knob, Point{x, (place.Height() - knob.Height()) / 2}}});
      } else {
        std::vector<std::pair<Picture, Point>> look = {{Load(control.pictureName + state), Point{0, 0}}};
        if (!control.iconName.empty()) {
          // The icon is placed from the caption's width, as the button places it.
          const Picture icon = Load(control.iconName + state);
          const int captionWidth = text_.MeasureCaptionWidth(fontName_, 15, 100, control.caption);
          look.push_back({icon, Point{(place.Width() - icon.Width() - captionWidth) / 2 - 3,
                                      (place.Height() - icon.Height()) / 2}});
        }
        looks.push_back(look);
      }
      for (size_t i = 0; i < looks.size(); ++i) {
        const auto& look = looks[i];
        // For the slider, looks 0 and 1 are the knob at either end of the track still to do, 2 and 3 of the done one.
        SCOPED_TRACE("MAIN " + Utf16ToUtf8(control.key) + " " + Utf16ToUtf8(control.pictureName) + ", state " +
                     Utf16ToUtf8(state) + ", look " + std::to_string(i));
        const double lowest = LowestContrast(Face(place, look), layout_.focusCueColor);
        EXPECT_GE(lowest, 3.0);
        ++faces;
      }
    }
  }
  EXPECT_EQ(faces, 7 * 3 + 3 * 4);
}

}  // namespace
