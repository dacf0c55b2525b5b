// Composes one picture of each page of the default skin from the real text and
// image backends, for the render tests of both platforms: the background, the
// page's texts and pictures as the page painter draws them, and a preview of the
// page's controls in their resting pictures with their captions.
#pragma once

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "controls/bitmap_helpers.h"
#include "skin/scaled_blend.h"
#include "skin/skin_drawing.h"
#include "skin/skin_entries.h"
#include "skin/skin_file.h"

namespace skin_render {

// Pages of the skin are described as tables of entry keys, and Renderer paints one by looking
// those keys up in the skin file, which supplies the positions, file names and default texts.
// Pages() holds what the skin file doesn't: font sizes, alignments, colours, button states and
// sample values. Render lays each part over the ones before it, so its order of calls decides what
// covers what. AllKeys() draws on the same table, so a text added to a page is also in the list of
// keys to check.
struct Text {
  const char16_t* key;
  int size;
  // 0 is left, 1 centred and 2 right.
  int alignment;
  uint32_t colour;
  WString text;  // empty: the entry's own
};

// Names a button by its key in the MAIN section. Keys 1 and 2 aren't listed for a page, because
// Render draws them on each one.
struct Control {
  const char16_t* key;
  // Becomes part of the picture's file name, as in "_disable.png", so it has to match the skin's
  // files.
  const char16_t* state;  // picture state shown
};

struct Page {
  std::string name;
  const char16_t* device;  // PNG key of the device picture, or nullptr
  std::vector<Text> texts;
  std::vector<Control> controls;
  // 0 still shows the slider, with its thumb at the left end.
  int progress = -1;  // slider value in percent, or -1 when the slider is hidden
};

// The sample percentage is written twice on the updating page, as the text "57%" and as the slider
// value 57; nothing ties the two together, so change both. That page's empty control list has to
// stay, as it keeps 57 in the place of progress.
inline std::vector<Page> Pages() {
  const uint32_t white = 0xFFFFFF;
  return {
      {"main",
       nullptr,
       {{u"PGMAIN_TEXT1", 25, 0, white, u""},
        {u"PGMAIN_TEXT2", 25, 0, white, u""},
        {u"PGMAIN_TEXT3", 25, 0, white, u""},
        {u"PGMAIN_TEXT4", 25, 0, white, u""},
        {u"PGMAIN_TEXT5", 25, 0, white, u""},
        {u"PGMAIN_TEXT6", 25, 0, white, u""}},
       {{u"3", u"disable"}}},
      {"update",
       u"DONGLE",
       {{u"PGUPDATE_DONGLE", 51, 0, white, u""},
        {u"PGUPDATE_CONNECTED", 22, 2, white, u""},
        {u"PGUPDATE_TEXT", 22, 0, white, u""},
        {u"PGUPDATE_VER", 22, 0, white, u"v1.0.4"}},
       {{u"7", u"normal"}, {u"6", u"normal"}, {u"4", u"over"}}},
      {"update-headset",
       u"HEADSET",
       {{u"PGUPDATE_HEADSET", 51, 0, white, u""},
        {u"PGUPDATE_DISCONNECTED", 22, 2, white, u""},
        {u"PGUPDATE_TEXT", 22, 0, white, u""},
        {u"PGUPDATE_VER", 22, 0, white, u""}},
       {{u"7", u"over"}, {u"6", u"normal"}, {u"4", u"normal"}}},
      {"updating",
       u"HEADSET",
       {{u"PGUPDATING_UPDATING", 51, 0, white, u""},
        {u"PGUPDATING_TEXT1", 22, 0, white, u""},
        {u"PGUPDATING_TEXT2", 22, 0, white, u""},
        {u"PGUPDATING_SCHEDILE", 22, 1, white, u"57%"}},
       {},
       57},
      {"success",
       u"DONGLE",
       {{u"PGSUCCESS_SUCCESS", 51, 0, white, u""},
        {u"PGSUCCESS_TEXT1", 22, 0, white, u""},
        {u"PGSUCCESS_TEXT2", 22, 0, white, u""},
        {u"PGSUCCESS_TEXT3", 22, 0, white, u""},
        {u"PGSUCCESS_TEXT4", 22, 0, white, u""},
        {u"PGSUCCESS_VER", 22, 1, white, u"v1.0.5"}},
       {{u"5", u"normal"}}},
  };
}

// Holds references to the painter and the skin file, which must outlive it.
class Renderer {
 public:
  // moduleDirectory must end in a separator: "/app/" gives "/app/skins", but "/app" would give
  // "/appskins".
  Renderer(const SkinPainter& painter, const SkinFile& skinFile, WString moduleDirectory)
      : painter_(painter), skinFile_(skinFile), skins_(std::move(moduleDirectory) + u"skins") {}

  WString SkinPath(const WString& name) const { return skins_ + separator_ + name; }
  // Affects the paths built by SkinPath from then on, so call it before Background or Render.
  void SetSeparator(char16_t separator) { separator_ = separator; }

  // The window's picture: the background less its last row and column.
  Picture Background() const {
    Picture background;
    PictureSize size;
    painter_.LoadBackgroundPicture(SkinPath(skinFile_.GetString(u"MAINSCREENNEW", u"Main", u"")), background, &size);
    Picture window;
    // The rectangle's right and bottom are exclusive, so a 600 by 400 background gives a 599 by
    // 399 window.
    CropBitmap(window, background, {0, 0, size.width - 1, size.height - 1});
    return window;
  }

  // The directory passed here serves the painter's own picture lookups, while the backgrounds,
  // buttons and slider come from the constructor's. Both must name the same folder, or one page
  // would mix two skins.
  Picture Render(const Page& page, const WString& moduleDirectory) const {
    Picture canvas = Background();
    painter_.DrawSkinText(canvas, u"TEXT", u"TITILE", 16, 0, 0xFFFFFF, u"");
    painter_.DrawSkinText(canvas, u"TEXT", u"BOTTOM", 12, 0, 0x999999, u"");
    painter_.DrawSkinPicture(canvas, u"PNG", u"LOGO", moduleDirectory);
    if (page.device != nullptr) painter_.DrawSkinPicture(canvas, u"PNG", page.device, moduleDirectory);
    for (const Text& text : page.texts)
      painter_.DrawSkinText(canvas, u"TEXT", text.key, text.size, text.alignment, text.colour, text.text);
    for (const char16_t* key : {u"1", u"2"}) DrawControl(canvas, key, u"normal");
    for (const Control& control : page.controls) DrawControl(canvas, control.key, control.state);
    if (page.progress >= 0) DrawSlider(canvas, page.progress);
    return canvas;
  }

 private:
  void Blend(Picture& canvas, const WString& file, int x, int y) const {
    Picture picture;
    PictureSize size;
    painter_.LoadPicture(SkinPath(file), picture, &size);
    // The target has the picture's own size, so nothing is stretched; of a control's box only the
    // left and top count here.
    BlendScaled(canvas, {x, y, x + size.width, y + size.height}, picture);
  }

  void DrawControl(Picture& canvas, const char16_t* key, const WString& state) const {
    const LayoutEntry entry = ParseLayoutEntry(skinFile_.GetString(u"MAIN", key, u""));
    WString name = entry.name;
    WString icon;
    // A name with btnPng in it stands for two pictures, a shared frame and an icon of its own.
    // "btnPng_close" in state normal draws "btnPng_normal.png" and then "close_normal.png" over
    // it; in the other order the frame would cover the icon. The cut is at the first underscore,
    // so "btnPng_a_b" has the icon "a_b".
    if (name.find(u"btnPng") != WString::npos) {
      const size_t underscore = name.find(u'_');
      icon = underscore == WString::npos ? name : name.substr(underscore + 1);
      name = u"btnPng";
    }
    Blend(canvas, name + u"_" + state + u".png", entry.left, entry.top);
    if (!icon.empty()) Blend(canvas, icon + u"_" + state + u".png", entry.left, entry.top);
    const uint32_t colour = state == u"disable" ? 0xAAAAAA : 0xFFFFFF;
    if (!entry.text.empty())
      painter_.DrawListButtonText(canvas, {entry.left, entry.top, entry.right, entry.bottom}, 16, colour, entry.text);
  }

  void DrawSlider(Picture& canvas, int percent) const {
    const LayoutEntry entry = ParseLayoutEntry(skinFile_.GetString(u"MAIN", u"8", u""));
    Picture done, todo, thumb;
    PictureSize thumbSize;
    painter_.LoadPicture(SkinPath(entry.name + u"_down.png"), done);
    painter_.LoadPicture(SkinPath(entry.name + u"_normal.png"), todo);
    painter_.LoadPicture(SkinPath(entry.name + u"_bar_normal.png"), thumb, &thumbSize);
    const int width = entry.right - entry.left;
    // Left edge of the thumb, which travels the width less its own, so at 100 percent it ends
    // flush with the bar. For a bar of 400, a thumb of 20 and 57 percent: 380 * 57 / 100 = 216,
    // rounded down.
    const int split = (width - thumbSize.width) * percent / 100;
    AlphaBlend(canvas, {entry.left, entry.top}, todo, {0, 0, width, todo.Height()});
    // The done part is uncovered from the left, not stretched, and ends under the thumb's middle
    // (226 in that example), so the thumb drawn last hides the seam.
    AlphaBlend(canvas, {entry.left, entry.top}, done, {0, 0, split + thumbSize.width / 2, done.Height()});
    // Centres the thumb on the bar's height. A thumb taller than the bar gives a negative offset:
    // (10 - 20) / 2 = -5 starts it 5 pixels above.
    AlphaBlend(canvas, {entry.left + split, entry.top + (entry.bottom - entry.top - thumbSize.height) / 2}, thumb,
               {0, 0, thumbSize.width, thumbSize.height});
  }

  const SkinPainter& painter_;
  const SkinFile& skinFile_;
  WString skins_;
  char16_t separator_ = u'/';
};

// Every key of the skin, with the section it lives in.
inline std::vector<std::pair<WString, WString>> AllKeys() {
  std::vector<std::pair<WString, WString>> keys = {
      {u"GLOBAL", u"FONTTTF"}, {u"MAINSCREENNEW", u"Main"}, {u"PNG", u"LOGO"},   {u"PNG", u"DONGLE"},
      {u"PNG", u"HEADSET"},    {u"TEXT", u"TITILE"},        {u"TEXT", u"BOTTOM"}};
  for (const char16_t* key : {u"1", u"2", u"3", u"4", u"5", u"6", u"7", u"8"}) keys.push_back({u"MAIN", key});
  // A key that two pages share, such as PGUPDATE_TEXT, comes out twice, so the list serves for
  // checking entries, not for counting them.
  for (const Page& page : Pages())
    for (const Text& text : page.texts) keys.push_back({u"TEXT", text.key});
  keys.push_back({u"TEXT", u"PGUPDATE_HEADSET"});
  keys.push_back({u"TEXT", u"PGUPDATE_DISCONNECTED"});
  return keys;
}

}  // namespace skin_render
