// The skin load: what the skins folder says about the window and its controls,
// read as a plain value that the dialog applies. Pictures of the controls are
// named here and decoded when the dialog needs them (LoadPictureSet).
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/files.h"
#include "platform/geometry.h"
#include "platform/picture.h"
#include "platform/wtext.h"
#include "skin/skin_drawing.h"
#include "skin/skin_file.h"

// The focus outline's colour where the skin names none, or names it in another
// form than "#RRGGBB": white, which the default skin's faces are drawn to
// contrast with.
constexpr uint32_t kDefaultFocusCueColor = 0xFFFFFF;

// A colour written "#RRGGBB" (hexadecimal digits of either case) as 0x00BBGGRR;
// none for anything else.
std::optional<uint32_t> ParseSkinColor(const WString& value);

// One control's entry in section MAIN.
struct SkinControl {
  WString key;          // "1" to "8"
  Rect place;           // within the bounds a picture can have
  WString caption;      // the entry's text
  WString pictureName;  // the state pictures' name ("btnPng" for the shared button set)
  WString iconName;     // the icons' name, for an entry named btnPng_<icon>; "" for none
  bool singlePicture = false;
  // Logged when the control is placed: the control is too large for its pictures.
  std::optional<WString> tooLargeLine;
};

struct SkinLayout {
  Picture background;
  WString backgroundPath;
  // The window's rectangle, one pixel narrower and lower than the background;
  // none without a background, whose place `cannotReadLine` names.
  std::optional<Rect> window;
  std::optional<WString> cannotReadLine;
  // Without a background, whether the skins folder itself is missing: the program
  // was taken out of its folder alone, or started inside its zip.
  bool skinsFolderMissing = false;
  WString fontName;
  // The keyboard focus outline's colour (0x00BBGGRR), from GLOBAL FOCUSCOLOR.
  uint32_t focusCueColor = kDefaultFocusCueColor;
  std::vector<SkinControl> controls;  // MAIN 1 to 8 in order
};

// Reads skin.ini (the reader is bound to it here) and the background; decodes no
// control picture. `skinsFolder` ends in the separator.
SkinLayout ReadSkinLayout(SkinFile& skinFile, const SkinPainter& painter, Files& files, const WString& skinsFolder);
