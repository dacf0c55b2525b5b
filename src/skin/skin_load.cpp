#include "skin/skin_load.h"

#include <string>

#include "picture/bitmap_helpers.h"
#include "skin/skin_entries.h"

namespace {

constexpr int kControlCount = 8;

SkinControl ReadControl(SkinFile& skinFile, const WString& key) {
  const LayoutEntry entry = ParseLayoutEntry(skinFile.GetString(u"MAIN", key, u""));
  SkinControl control;
  control.key = key;
  control.place = BoundedRect({entry.left, entry.top, entry.right, entry.bottom});
  control.caption = entry.text;
  control.pictureName = entry.name;
  control.singlePicture = entry.singlePicture;
  // "btnPng_close" gives the icon name "close" and the shared picture name "btnPng". The cut is at
  // the first underscore, so later ones stay in the icon's name; without an underscore the whole
  // name serves as the icon's name.
  if (control.pictureName.find(u"btnPng") != WString::npos) {
    const size_t underscore = control.pictureName.find(u'_');
    control.iconName = underscore == WString::npos ? control.pictureName : control.pictureName.substr(underscore + 1);
    control.pictureName = u"btnPng";
  }
  // Such a control still takes input, but its pictures and its paint buffer are refused before they are made.
  const int width = control.place.Width();
  const int height = control.place.Height();
  // An empty or inverted rectangle gets no line, since only a real size can be too large.
  if (width > 0 && height > 0 && !FitsPicture(width, height))
    control.tooLargeLine = u"LoadSkin: MAIN " + key + u" (" + AsciiToWide(std::to_string(width)) + u"x" +
                           AsciiToWide(std::to_string(height)) + u") is too large for its pictures and is not drawn";
  return control;
}

int HexDigit(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

}  // namespace

std::optional<uint32_t> ParseSkinColor(const WString& value) {
  if (value.size() != 7 || value[0] != u'#') return std::nullopt;
  uint32_t rgb = 0;
  for (size_t i = 1; i < value.size(); ++i) {
    const int digit = HexDigit(value[i]);
    if (digit < 0) return std::nullopt;
    rgb = rgb << 4 | static_cast<uint32_t>(digit);
  }
  // Swaps red and blue around the green that stays in place: "#123456" is read as 0x123456 and
  // returned as 0x563412.
  return (rgb >> 16) | (rgb & 0x00FF00) | (rgb & 0xFF) << 16;
}

SkinLayout ReadSkinLayout(SkinFile& skinFile, const SkinPainter& painter, Files& files, const WString& skinsFolder) {
  skinFile.SetPath(skinsFolder + u"skin.ini");
  // One read of the file serves every entry the layout needs.
  const SkinFile::Snapshot snapshot(skinFile);
  SkinLayout layout;
  PictureSize size;
  layout.backgroundPath = skinsFolder + skinFile.GetString(u"MAINSCREENNEW", u"Main", u"");
  painter.LoadBackgroundPicture(layout.backgroundPath, layout.background, &size);
  if (layout.background.IsEmpty()) {
    // When skin.ini itself cannot be read, the background's name is only the empty default, so the
    // line names the ini file instead.
    layout.cannotReadLine = u"LoadSkin: cannot read " + (skinFile.Readable() ? layout.backgroundPath : skinFile.Path());
    // Drops the closing separator; a folder passed without one would lose its last letter here.
    layout.skinsFolderMissing = !files.IsDirectory(skinsFolder.substr(0, skinsFolder.size() - 1));
  } else {
    layout.window = Rect{0, 0, size.width - 1, size.height - 1};
  }
  layout.fontName = skinFile.GetString(u"GLOBAL", u"FONTTTF", u"Segoe UI");
  layout.focusCueColor =
      ParseSkinColor(skinFile.GetString(u"GLOBAL", u"FOCUSCOLOR", u"")).value_or(kDefaultFocusCueColor);
  // An entry is pushed for each key, even one the file lacks, so the control with key "1" is at
  // index 0 and the order holds.
  for (int i = 1; i <= kControlCount; ++i)
    layout.controls.push_back(ReadControl(skinFile, AsciiToWide(std::to_string(i))));
  return layout;
}
