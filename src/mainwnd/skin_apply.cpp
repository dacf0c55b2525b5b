// The skin applied to the dialog: the window's size from the background picture,
// the skin's font name, and every control placed, styled and given its pictures
// from what the skin load read.
#include "base/fixed_names.h"
#include "mainwnd/nuvex_dlg.h"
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

// The page buttons' captions are bold and white; the others small and grey.
void StyleCaption(CPngListBtn& button, const ControlSpec& spec) {
  if (spec.captionHeight == 0) {
    button.fontHeight = 15;
    button.fontWeight = 100;
    button.normalTextColor = 0x999999;
    button.overTextColor = 0xFFFFFF;
    button.downTextColor = 0x999999;
    button.disabledTextColor = 0x464646;
  } else {
    button.fontHeight = spec.captionHeight;
    button.fontWeight = 700;
    button.normalTextColor = button.overTextColor = button.downTextColor = 0xFFFFFF;
    button.disabledTextColor = spec.disabledTextColor;
  }
  button.Invalidate();
}

}  // namespace

void CNuvexDlg::LoadSkin() {
  skinPainter_.SetReport(platform_.files, [this](const WString& line) { log_.Write(u"Skin: " + line); });
  const WString skinsFolder = values_.moduleDirectory + u"skins" + platform_.files.Separator();
  SkinLayout skin = ReadSkinLayout(skinFile_, skinPainter_, platform_.files, skinsFolder);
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

  pictures_.Reset(skinsFolder);
  nextButton_.EnableWindow(false);
  // In the skin's order, so its reports keep the order of its entries.
  for (size_t i = 0; i < skin.controls.size(); ++i) {
    const ControlSpec& spec = SpecOfSkinEntry(static_cast<int>(i) + 1);
    const SkinControl& entry = skin.controls[i];
    if (entry.tooLargeLine) log_.Write(*entry.tooLargeLine);
    CPngListBtn* button = controlSet_.Button(spec.control);
    if (button == nullptr) {
      progressBar_.Create(entry.place);
      pictures_.AddSlider(progressBar_, entry);
      progressBar_.SetRange(0, 100);
      progressBar_.SetBackground(background_);
      continue;
    }
    button->MoveWindow(entry.place);
    button->SetBackground(background_);
    pictures_.AddButton(*button, entry, spec.pictures);
    button->SetCaptionText({[&painter = skinPainter_](Picture& target, const Rect& rect, int fontSize,
                                                      uint32_t colorRef, const WString& text) {
                              painter.DrawListButtonText(target, rect, static_cast<float>(fontSize), colorRef, text);
                            },
                            MeasureInFace(platform_.text, values_.skinFontName)});
    StyleCaption(*button, spec);
    button->SetText(entry.caption, 0, -1);
  }
  controlsBuilt_ = true;
}
