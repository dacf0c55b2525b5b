// The skin applied to the dialog: the window's size from the background picture,
// the skin's font name, and every control placed, styled and given its pictures
// from what the skin load read.
#include "base/fixed_names.h"
#include "mainwnd/nuvex_dlg.h"
#include "skin/picture_set.h"
#include "skin/skin_load.h"

namespace {

// The owner gets the skins folder back the way the program came: a zip is
// extracted whole (a program started inside its zip finds no folder beside it),
// a package is installed again.
WString MissingSkinsText(ProgramDelivery delivery) {
  constexpr char16_t kMissing[] = u"The skins folder beside the program is missing.\n\n";
  switch (delivery) {
    case ProgramDelivery::kZip:
      return kMissing + WString(u"Extract the whole zip file first, then start the program from the extracted folder.");
    case ProgramDelivery::kPackage: return kMissing + WString(u"Reinstall the ht40q-updater package.");
  }
  return kMissing;
}

struct ButtonTextStyle {
  CPngListBtn& button;
  int height;
  uint32_t disabledColor;
};

}  // namespace

WString CNuvexDlg::SkinsFolder() const { return values_.moduleDirectory + u"skins" + platform_.files.Separator(); }

void CNuvexDlg::LoadSkin() {
  skinPainter_.SetReport(platform_.files, [this](const WString& line) { log_.Write(u"Skin: " + line); });
  SkinLayout skin = ReadSkinLayout(skinFile_, skinPainter_, platform_.files, SkinsFolder());
  background_ = std::move(skin.background);
  backgroundPath_ = skin.backgroundPath;
  deviceBackgroundFactor_ = 0;
  // Without a background the skin gives no size; the template's keeps the window seen, moved and closed.
  if (skin.cannotReadLine) log_.Write(*skin.cannotReadLine);
  // An empty black window would tell an owner without the skins folder nothing.
  if (skin.skinsFolderMissing) {
    platform_.window.ShowMessage(MissingSkinsText(platform_.files.Delivery()), kMessageCaption, MessageIcon::kError);
    EndDialog();
  }
  if (skin.window) platform_.window.MoveWindow(*skin.window);
  values_.skinFontName = skin.fontName;
  controls_.SetFocusCueColor(skin.focusCueColor);

  // A button's pictures are decoded when a frame first shows it, and only the
  // state that frame shows; its other states follow right after that frame. The
  // other pages' controls get theirs when the main page is first left.
  laterPictures_.clear();
  hiResPictures_.clear();
  unshownPictures_.clear();
  shownPictures_.clear();
  unshownPicturesPosted_ = false;
  nextButton_.EnableWindow(false);
  CPngListBtn* const buttons[] = {&minimizeButton_, &closeButton_, &nextButton_, &updateButton_,
                                  &doneButton_,     &backButton_,  &fileButton_};
  for (size_t i = 0; i < std::size(buttons); ++i) {
    CPngListBtn* button = buttons[i];
    const bool later = button == &doneButton_ || button == &backButton_ || button == &fileButton_;
    BuildSkinButton(*button, skin.controls[i], later);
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

  BuildSkinSlider(progressBar_, skin.controls[std::size(buttons)], 0, 100);
  controlsBuilt_ = true;
}

void CNuvexDlg::LoadLaterPictures() {
  LoadUnshownPictures();
  PictureCache cache;
  for (const auto& load : laterPictures_) load(cache);
  laterPictures_.clear();
}

void CNuvexDlg::BuildSkinButton(CPngListBtn& button, const SkinControl& entry, bool later) {
  const auto loadPictures = [this, &button, name = entry.pictureName, iconName = entry.iconName,
                             single = entry.singlePicture](PictureCache& pictures, unsigned members) {
    const PictureSet set =
        LoadPictureSet(skinPainter_, platform_.files, SkinsFolder(), name, single, pictures, nullptr, false, members);
    button.SetPictures(set.normal, set.over, set.down, set.disable);
    if (iconName.empty()) return;
    // The icon set's disable picture has no use: a disabled button shows the normal icon,
    // which also gives the icons their size.
    const PictureSet icons = LoadPictureSet(skinPainter_, platform_.files, SkinsFolder(), iconName, false, pictures,
                                            nullptr, false, kNormalPicture | (members & (kOverPicture | kDownPicture)));
    button.SetIcons(icons.normal, icons.over, icons.down);
  };
  hiResPictures_.push_back([this, &button, name = entry.pictureName, iconName = entry.iconName,
                            single = entry.singlePicture](PictureCache& pictures) {
    const PictureSet set =
        LoadPictureSet(skinPainter_, platform_.files, SkinsFolder(), name, single, pictures, nullptr, true);
    button.SetHiResPictures(set.normal, set.over, set.down, set.disable);
    if (iconName.empty()) return;
    const PictureSet icons =
        LoadPictureSet(skinPainter_, platform_.files, SkinsFolder(), iconName, false, pictures, nullptr, true);
    button.SetHiResIcons(icons.normal, icons.over, icons.down);
  });

  button.MoveWindow(entry.place);
  if (entry.tooLargeLine) log_.Write(*entry.tooLargeLine);
  button.SetBackground(background_);
  if (later)
    laterPictures_.push_back([loadPictures](PictureCache& pictures) { loadPictures(pictures, kWholePictureSet); });
  else
    unshownPictures_.push_back(UnshownPictures{&button, 0, loadPictures});
  button.SetCaptionText(
      {[this](Picture& target, const Rect& rect, int fontSize, uint32_t colorRef, const WString& text) {
         skinPainter_.DrawListButtonText(target, rect, static_cast<float>(fontSize), colorRef, text);
       },
       MeasureInFace(platform_.text, values_.skinFontName)});
  button.fontHeight = 15;
  button.fontWeight = 100;
  button.normalTextColor = 0x999999;
  button.overTextColor = 0xFFFFFF;
  button.downTextColor = 0x999999;
  button.disabledTextColor = 0x464646;
  button.Invalidate();
  button.SetText(entry.caption, 0, -1);
}

namespace {

// The member of a button's picture set that it shows now.
unsigned ShownMember(const CPngListBtn& button) {
  switch (ButtonLookOf(button.IsEnabled(), button.Pressed(), button.Hovered())) {
    case ButtonLook::kDisabled: return kDisablePicture;
    case ButtonLook::kPressed: return kDownPicture;
    case ButtonLook::kOver: return kOverPicture;
    case ButtonLook::kNormal: break;
  }
  return kNormalPicture;
}

}  // namespace

void CNuvexDlg::LoadShownPictures() {
  for (UnshownPictures& pending : unshownPictures_) {
    const unsigned shown = ShownMember(*pending.button);
    if (!pending.button->IsVisible() || (pending.loaded & shown) != 0) continue;
    pending.load(shownPictures_, shown);
    pending.loaded |= shown;
  }
}

void CNuvexDlg::LoadUnshownPictures() {
  // The pictures already shown come from the cache, so nothing is decoded twice.
  for (UnshownPictures& pending : unshownPictures_) pending.load(shownPictures_, kWholePictureSet);
  unshownPictures_.clear();
  shownPictures_.clear();
}

void CNuvexDlg::BuildSkinSlider(CPngHSliderBar& slider, const SkinControl& entry, int minimum, int maximum) {
  const auto loadPictures = [this, &slider, name = entry.pictureName,
                             single = entry.singlePicture](PictureCache& pictures) {
    const PictureSet track = LoadPictureSet(skinPainter_, platform_.files, SkinsFolder(), name, single, pictures);
    const PictureSet thumb =
        LoadPictureSet(skinPainter_, platform_.files, SkinsFolder(), name + u"_bar", single, pictures);
    // Right of the thumb, left of it, and the whole track of a disabled slider.
    slider.SetTrackPictures(track.normal, track.down, track.disable);
    slider.SetThumbPictures(&thumb.normal, &thumb.over, &thumb.down, &thumb.disable, true);
  };
  hiResPictures_.push_back(
      [this, &slider, name = entry.pictureName, single = entry.singlePicture](PictureCache& pictures) {
        const auto load = [&](const WString& setName) {
          return LoadPictureSet(skinPainter_, platform_.files, SkinsFolder(), setName, single, pictures, nullptr, true);
        };
        const PictureSet track = load(name);
        const PictureSet thumb = load(name + u"_bar");
        slider.SetHiResPictures(track.normal, track.down, track.disable, thumb.normal, thumb.over, thumb.disable);
      });
  slider.Create(entry.place, kProgressBarId);
  if (entry.tooLargeLine) log_.Write(*entry.tooLargeLine);
  laterPictures_.push_back(loadPictures);
  slider.SetRange(minimum, maximum);
  slider.SetBackground(background_);
}
