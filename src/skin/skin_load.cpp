// The skin load: the window's size from the background picture, the skin's font
// name, and every control built from its entry in the configuration file.
#include <string>

#include "controls/bitmap_helpers.h"
#include "mainwnd/nuvex_dlg.h"
#include "skin/picture_set.h"
#include "skin/skin_entries.h"

namespace {

constexpr char16_t kMissingSkinsText[] =
    u"The skins folder beside the program is missing.\n\n"
    u"Extract the whole zip file first, then start the program from the extracted folder.";

struct ButtonTextStyle {
  CPngListBtn& button;
  int height;
  uint32_t disabledColor;
};

}  // namespace

WString CNuvexDlg::SkinsFolder() const { return values_.moduleDirectory + u"skins" + platform_.files.Separator(); }

void CNuvexDlg::LoadSkin() {
  skinPainter_.SetReport(platform_.files, [this](const WString& line) { log_.Write(u"Skin: " + line); });
  skinFile_.SetPath(SkinsFolder() + u"skin.ini");
  PictureSize size;
  const WString backgroundPath = SkinsFolder() + skinFile_.GetString(u"MAINSCREENNEW", u"Main", u"");
  skinPainter_.LoadBackgroundPicture(backgroundPath, background_, &size);
  backgroundPath_ = backgroundPath;
  deviceBackgroundFactor_ = 0;
  if (background_.IsEmpty()) {
    // Without a background the skin gives no size; the template's keeps the window seen, moved and closed.
    log_.Write(u"LoadSkin: cannot read " + (skinFile_.Readable() ? backgroundPath : skinFile_.Path()));
    // Without the whole skins folder the program was taken out of its folder alone
    // (or started inside its zip): an empty black window would tell the owner nothing.
    if (!platform_.files.IsDirectory(values_.moduleDirectory + u"skins")) {
      platform_.window.ShowMessage(kMissingSkinsText, u"Corvane HT40Q Updater", MessageIcon::kError);
      EndDialog();
    }
  } else {
    // The window is one pixel narrower and lower than its picture.
    platform_.window.MoveWindow(Rect{0, 0, size.width - 1, size.height - 1});
  }
  values_.skinFontName = skinFile_.GetString(u"GLOBAL", u"FONTTTF", u"Segoe UI");

  // The main page's controls, and the Update button in the Next button's place and
  // pictures, are drawn at once; the other pages' controls get their pictures when
  // the main page is first left.
  PictureCache cache;
  laterPictures_.clear();
  hiResPictures_.clear();
  CPngListBtn* const buttons[] = {&minimizeButton_, &closeButton_, &nextButton_, &updateButton_,
                                  &doneButton_,     &backButton_,  &fileButton_};
  char16_t key[2] = u"1";
  for (CPngListBtn* button : buttons) {
    const bool later = button == &doneButton_ || button == &backButton_ || button == &fileButton_;
    BuildSkinButton(*button, u"MAIN", key, cache, later);
    ++key[0];
  }
  for (const ButtonTextStyle& style :
       {ButtonTextStyle{nextButton_, 20, 0xAAAAAA}, ButtonTextStyle{updateButton_, 20, 0xAAAAAA},
        ButtonTextStyle{doneButton_, 20, 0x464646}, ButtonTextStyle{backButton_, 20, 0x464646},
        ButtonTextStyle{fileButton_, 19, 0x464646}}) {
    style.button.fontHeight = style.height;
    style.button.fontWeight = 700;
    style.button.normalTextColor = style.button.overTextColor = style.button.downTextColor = 0xFFFFFF;
    style.button.disabledTextColor = style.disabledColor;
    style.button.Invalidate();
  }
  nextButton_.EnableWindow(false);

  BuildSkinSlider(progressBar_, u"MAIN", u"8", 0, 100, cache, true);
  controlsBuilt_ = true;
}

void CNuvexDlg::LoadLaterPictures() {
  PictureCache cache;
  for (const auto& load : laterPictures_) load(cache);
  laterPictures_.clear();
}

// Such a control still takes input, but its pictures and its paint buffer are refused before they are made.
void CNuvexDlg::LogPicturesTooLarge(const Control& control, const WString& section, const WString& key) {
  if (control.Width() <= 0 || control.Height() <= 0 || FitsPicture(control.Width(), control.Height())) return;
  log_.Write(u"LoadSkin: " + section + u" " + key + u" (" + AsciiToWide(std::to_string(control.Width())) + u"x" +
             AsciiToWide(std::to_string(control.Height())) + u") is too large for its pictures and is not drawn");
}

void CNuvexDlg::BuildSkinButton(CPngListBtn& button, const WString& section, const WString& key, PictureCache& cache,
                                bool later) {
  const LayoutEntry entry = ParseLayoutEntry(skinFile_.GetString(section, key, u""));
  WString pictureName = entry.name;
  WString iconName;
  if (pictureName.find(u"btnPng") != WString::npos) {
    const size_t underscore = pictureName.find(u'_');
    iconName = underscore == WString::npos ? pictureName : pictureName.substr(underscore + 1);
    pictureName = u"btnPng";
  }
  const auto loadPictures = [this, &button, pictureName, single = entry.singlePicture](PictureCache& pictures) {
    const PictureSet set = LoadPictureSet(skinPainter_, platform_.files, SkinsFolder(), pictureName, single, pictures);
    button.SetPictures(set.normal, set.over, set.down, set.disable);
  };
  hiResPictures_.push_back(
      [this, &button, pictureName, iconName, single = entry.singlePicture](PictureCache& pictures) {
        const PictureSet set =
            LoadPictureSet(skinPainter_, platform_.files, SkinsFolder(), pictureName, single, pictures, nullptr, true);
        button.SetHiResPictures(set.normal, set.over, set.down, set.disable);
        if (iconName.empty()) return;
        const PictureSet icons =
            LoadPictureSet(skinPainter_, platform_.files, SkinsFolder(), iconName, false, pictures, nullptr, true);
        button.SetHiResIcons(icons.normal, icons.over, icons.down);
      });

  button.MoveWindow(BoundedRect({entry.left, entry.top, entry.right, entry.bottom}));
  LogPicturesTooLarge(button, section, key);
  button.SetBackground(background_);
  if (later)
    laterPictures_.push_back(loadPictures);
  else
    loadPictures(cache);
  button.SetCaptionText(
      {[this](Picture& target, const Rect& rect, int fontSize, uint32_t colorRef, const WString& text) {
         skinPainter_.DrawListButtonText(target, rect, fontSize, colorRef, text);
       },
       MeasureInFace(platform_.text, values_.skinFontName)});
  button.fontHeight = 15;
  button.fontWeight = 100;
  button.normalTextColor = 0x999999;
  button.overTextColor = 0xFFFFFF;
  button.downTextColor = 0x999999;
  button.disabledTextColor = 0x464646;
  button.Invalidate();
  button.SetText(entry.text, 0, -1);
  if (!iconName.empty()) {
    // The icon set's disable picture has no use: a disabled button shows the normal icon.
    const PictureSet icons = LoadPictureSet(skinPainter_, platform_.files, SkinsFolder(), iconName, false, cache);
    button.SetIcons(icons.normal, icons.over, icons.down);
  }
}

void CNuvexDlg::BuildSkinSlider(CPngHSliderBar& slider, const WString& section, const WString& key, int minimum,
                                int maximum, PictureCache& cache, bool later) {
  const LayoutEntry entry = ParseLayoutEntry(skinFile_.GetString(section, key, u""));
  const auto loadPictures = [this, &slider, name = entry.name, single = entry.singlePicture](PictureCache& pictures) {
    const PictureSet track = LoadPictureSet(skinPainter_, platform_.files, SkinsFolder(), name, single, pictures);
    const PictureSet thumb =
        LoadPictureSet(skinPainter_, platform_.files, SkinsFolder(), name + u"_bar", single, pictures);
    // Right of the thumb, left of it, and the whole track of a disabled slider.
    slider.SetTrackPictures(track.normal, track.down, track.disable);
    slider.SetThumbPictures(&thumb.normal, &thumb.over, &thumb.down, &thumb.disable, true);
  };
  hiResPictures_.push_back([this, &slider, name = entry.name, single = entry.singlePicture](PictureCache& pictures) {
    const auto load = [&](const WString& setName) {
      return LoadPictureSet(skinPainter_, platform_.files, SkinsFolder(), setName, single, pictures, nullptr, true);
    };
    const PictureSet track = load(name);
    const PictureSet thumb = load(name + u"_bar");
    slider.SetHiResPictures(track.normal, track.down, track.disable, thumb.normal, thumb.over, thumb.disable);
  });
  slider.Create(BoundedRect({entry.left, entry.top, entry.right, entry.bottom}), kProgressBarId);
  LogPicturesTooLarge(slider, section, key);
  if (later)
    laterPictures_.push_back(loadPictures);
  else
    loadPictures(cache);
  slider.SetRange(minimum, maximum);
  slider.SetBackground(background_);
}
