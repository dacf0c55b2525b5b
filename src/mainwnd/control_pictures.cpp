#include "mainwnd/control_pictures.h"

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

void ControlPictures::Reset(const WString& skinsFolder) {
  skinsFolder_ = skinsFolder;
  firstFrame_.clear();
  shown_.clear();
  otherPage_.clear();
  otherPageSliders_.clear();
  hiResButtons_.clear();
  hiResSliders_.clear();
}

void ControlPictures::AddButton(CPngListBtn& button, const SkinControl& entry, PictureTime time) {
  const Button added{&button, entry, 0};
  (time == PictureTime::kFirstFrame ? firstFrame_ : otherPage_).push_back(added);
  hiResButtons_.push_back(added);
}

void ControlPictures::AddSlider(CPngHSliderBar& slider, const SkinControl& entry) {
  otherPageSliders_.push_back(Slider{&slider, entry});
  hiResSliders_.push_back(Slider{&slider, entry});
}

void ControlPictures::LoadShown() {
  for (Button& pending : firstFrame_) {
    const unsigned shown = ShownMember(*pending.button);
    if (!pending.button->IsVisible() || (pending.loaded & shown) != 0) continue;
    LoadButton(pending, shown_, shown, false);
    pending.loaded |= shown;
  }
}

void ControlPictures::LoadUnshown() {
  for (const Button& pending : firstFrame_) LoadButton(pending, shown_, kWholePictureSet, false);
  firstFrame_.clear();
  shown_.clear();
}

void ControlPictures::LoadOtherPages() {
  LoadUnshown();
  PictureCache cache;
  for (const Button& button : otherPage_) LoadButton(button, cache, kWholePictureSet, false);
  for (const Slider& slider : otherPageSliders_) LoadSlider(slider, cache, false);
  otherPage_.clear();
  otherPageSliders_.clear();
}

void ControlPictures::LoadHiRes() {
  PictureCache cache;
  for (const Button& button : hiResButtons_) LoadButton(button, cache, kWholePictureSet, true);
  for (const Slider& slider : hiResSliders_) LoadSlider(slider, cache, true);
  hiResButtons_.clear();
  hiResSliders_.clear();
}

PictureSet ControlPictures::Load(const WString& name, bool single, PictureCache& cache, unsigned members,
                                 bool hiRes) const {
  return LoadPictureSet(painter_, files_, skinsFolder_, name, single, cache, nullptr, hiRes, members);
}

void ControlPictures::LoadButton(const Button& button, PictureCache& cache, unsigned members, bool hiRes) const {
  const PictureSet set = Load(button.entry.pictureName, button.entry.singlePicture, cache, members, hiRes);
  if (hiRes)
    button.button->SetHiResPictures(set.normal, set.over, set.down, set.disable);
  else
    button.button->SetPictures(set.normal, set.over, set.down, set.disable);
  if (button.entry.iconName.empty()) return;
  // The icon set's disable picture has no use: a disabled button shows the normal icon,
  // which also gives the icons their size.
  const PictureSet icons =
      Load(button.entry.iconName, false, cache, kNormalPicture | (members & (kOverPicture | kDownPicture)), hiRes);
  if (hiRes)
    button.button->SetHiResIcons(icons.normal, icons.over, icons.down);
  else
    button.button->SetIcons(icons.normal, icons.over, icons.down);
}

void ControlPictures::LoadSlider(const Slider& pending, PictureCache& cache, bool hiRes) const {
  CPngHSliderBar& slider = *pending.slider;
  const SkinControl& entry = pending.entry;
  const PictureSet track = Load(entry.pictureName, entry.singlePicture, cache, kWholePictureSet, hiRes);
  const PictureSet thumb = Load(entry.pictureName + u"_bar", entry.singlePicture, cache, kWholePictureSet, hiRes);
  // Right of the thumb, left of it, and the whole track of a disabled slider.
  if (hiRes) {
    slider.SetHiResPictures(track.normal, track.down, track.disable, thumb.normal, thumb.over, thumb.disable);
  } else {
    slider.SetTrackPictures(track.normal, track.down, track.disable);
    slider.SetThumbPictures(&thumb.normal, &thumb.over, &thumb.disable);
  }
}
