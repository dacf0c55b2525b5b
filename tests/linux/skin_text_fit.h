// Whether every text of the default skin fits its box when a platform's real
// text engine lays it out: page texts at the sizes and alignments the pages draw
// them with (and the values the program writes in place of some), and the
// buttons' captions, at 1, 1.5 and 2 device pixels per logical one. Shared by the
// text tests of both platforms.
//
// A text fits when drawing it in its box gives the same pixels as drawing it in
// a box with room to spare around it, grown so that the text keeps its place
// (taller on both sides; wider on the side its alignment leaves free): a text
// that is wrapped, broken inside a word or cut by its box draws otherwise. A
// text meant to wrap (a long file name) is given room in height only.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "mainwnd/nuvex_dlg.h"
#include "platform/device_scale.h"
#include "platform/text_renderer.h"
#include "skin/skin_drawing.h"
#include "skin/skin_entries.h"
#include "skin/skin_file.h"
#include "update/firmware_name.h"

namespace skin_text_fit {

constexpr double kFactors[] = {1.0, 1.5, 2.0};

struct FitCase {
  std::string what;
  Rect box;  // logical
  int fontSize;
  TextAlign align;
  WString text;
  bool wraps = false;
  // The area repainted on its own that the letters must stay inside, if any.
  std::optional<Rect> area;
};

// The default skin's texts as the dialog draws them.
inline std::vector<FitCase> Cases(const SkinPainter& painter, const SkinFile& skin) {
  // What the program writes in place of some entries' own texts, and the areas
  // repainted on their own.
  struct Written {
    const char16_t* key;
    std::vector<WString> values;
    std::optional<Rect> area;
  };
  const std::vector<Written> written = {
      {u"PGUPDATE_CONNECTED", {}, kConnectionArea},
      {u"PGUPDATE_DISCONNECTED", {}, kConnectionArea},
      {u"PGUPDATE_VER", {u"", u"v1.0.2", u"v10.10.10"}, std::nullopt},
      {u"PGUPDATING_SCHEDILE", {u"0%", u"57%", u"100%"}, kPercentageArea},
      {u"PGSUCCESS_VER", {u"V1.0.5", u"V10.10.10"}, std::nullopt},
  };
  std::vector<FitCase> cases;
  for (const PageTextSpec& page : kPageTexts) {
    const auto found =
        std::find_if(written.begin(), written.end(), [&](const Written& w) { return WString(w.key) == page.key; });
    std::vector<WString> values{u""};
    std::optional<Rect> area;
    if (found != written.end()) {
      if (!found->values.empty()) values = found->values;
      area = found->area;
    }
    for (const WString& value : values) {
      const PlacedText placed = painter.PlaceSkinText(u"TEXT", page.key, value);
      cases.push_back({Utf16ToUtf8(page.key), placed.place, page.size, page.alignment, placed.text, false, area});
    }
  }
  // The captions are centred in the whole button, at the heights the dialog
  // gives them. After a choice the file button shows the file's name: a usual
  // one on one line, a long one wrapped onto two.
  for (const ControlSpec& control : kDialogControls) {
    if (control.captionHeight == 0) continue;
    const std::string key = std::to_string(control.skinEntry);
    const LayoutEntry entry = ParseLayoutEntry(skin.GetString(u"MAIN", AsciiToWide(key), u""));
    const Rect box{entry.left, entry.top, entry.right, entry.bottom};
    std::vector<std::pair<WString, bool>> values{{entry.text, false}};
    if (control.control == DialogControl::kFile)
      values = {{entry.text, false},
                {kFileRefused, false},
                {u"HT40Q_6201_V1.0.5_20250101.ef", false},
                {u"HT40Q_6201_V1.0.5_20250101_dongle_firmware_release.ef", true}};
    for (const auto& [text, wraps] : values)
      cases.push_back({"MAIN " + key, box, control.captionHeight, TextAlign::kCenter, text, wraps, std::nullopt});
  }
  return cases;
}

struct Measure {
  bool fits = false;
  // The letters' extent drawn with room to spare, in the device pixels of the
  // window; empty when nothing was drawn.
  Rect ink;
};

inline Rect InkOf(const Picture& picture, int dx, int dy) {
  Rect ink{1 << 30, 1 << 30, -(1 << 30), -(1 << 30)};
  for (int y = 0; y < picture.Height(); ++y)
    for (int x = 0; x < picture.Width(); ++x)
      if (picture.Row(y)[x * 4 + 3] != 0) {
        ink.left = std::min(ink.left, x + dx);
        ink.top = std::min(ink.top, y + dy);
        ink.right = std::max(ink.right, x + dx + 1);
        ink.bottom = std::max(ink.bottom, y + dy + 1);
      }
  return ink.IsEmpty() ? Rect{} : ink;
}

// Lays the case out at `scale` in `fontFile` with `renderer`, in its box and with room to spare.
inline Measure MeasureCase(TextRenderer& renderer, const WString& fontFile, const FitCase& c,
                           const DeviceScale& scale) {
  const Rect box = scale.ToDevice(c.box);
  const int margin = box.Width() + box.Height();
  const int width = box.Width() + 2 * margin, height = box.Height() + 2 * margin;
  const Rect inside{margin, margin, margin + box.Width(), margin + box.Height()};
  Rect roomy{inside.left, 0, inside.right, height};
  if (!c.wraps) {
    if (c.align != TextAlign::kNear) roomy.left = 0;
    if (c.align != TextAlign::kFar) roomy.right = width;
  }
  TextStyle style;
  style.fontFile = fontFile;
  style.emSizePixels = static_cast<float>(c.fontSize * scale.factor);
  style.align = c.align;
  style.colorRef = 0xFFFFFF;
  Picture inBox(width, height), withRoom(width, height);
  renderer.RenderText(inBox, style, inside, c.text);
  renderer.RenderText(withRoom, style, roomy, c.text);
  Measure measure;
  measure.fits = std::equal(inBox.Data(), inBox.Data() + inBox.Stride() * inBox.Height(), withRoom.Data());
  measure.ink = InkOf(withRoom, box.left - margin, box.top - margin);
  return measure;
}

inline bool Contains(const Rect& outer, const Rect& inner) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

// Checks every case at every scale; prints each text's letters against its box.
inline void ExpectEveryTextFits(TextRenderer& renderer, const SkinPainter& painter, const SkinFile& skin) {
  const std::vector<FitCase> cases = Cases(painter, skin);
  ASSERT_GT(cases.size(), 30u);
  for (const double factor : kFactors) {
    const DeviceScale scale{factor};
    for (const FitCase& c : cases) {
      SCOPED_TRACE(c.what + " \"" + Utf16ToUtf8(c.text) + "\" at " + std::to_string(factor));
      const Measure measure = MeasureCase(renderer, painter.PageFontFile(), c, scale);
      const Rect box = scale.ToDevice(c.box);
      std::printf("%-24s x%.1f letters %4dx%-3d box %4dx%-3d %s \"%s\"\n", c.what.c_str(), factor, measure.ink.Width(),
                  measure.ink.Height(), box.Width(), box.Height(), measure.fits ? "fits" : "DOES NOT FIT",
                  Utf16ToUtf8(c.text).c_str());
      EXPECT_FALSE(measure.ink.IsEmpty()) << "nothing was drawn";
      EXPECT_TRUE(measure.fits) << "the text is wrapped, broken or cut by its box";
      if (c.area) {
        const Rect area = scale.ToDevice(*c.area);
        EXPECT_TRUE(Contains(area, measure.ink))
            << "letters " << measure.ink.left << "," << measure.ink.top << "-" << measure.ink.right << ","
            << measure.ink.bottom << " outside the area repainted on its own " << area.left << "," << area.top << "-"
            << area.right << "," << area.bottom;
      }
    }
  }
}

}  // namespace skin_text_fit
