// The default skin's layout and wording: every entry of skin.ini, in one table,
// so that the pictures the generator draws and the rectangles the file gives
// cannot drift apart.
#pragma once

#include <string>
#include <vector>

namespace skin {

constexpr int kWidth = 600;  // background picture; the window is one pixel smaller
constexpr int kHeight = 400;
constexpr int kTitleHeight = 48;  // the drag strip
constexpr int kFooterTop = 360;

struct Box {
  int x, y, w, h;
};

struct Entry {
  std::string section;
  std::string key;
  std::string name;  // first field: picture name for controls, a tag for drawings
  Box box;
  std::string text;
};

// Control sizes the pictures are drawn at.
constexpr Box kMinimize{516, 8, 32, 32};
constexpr Box kClose{556, 8, 32, 32};
constexpr Box kBigButton{0, 0, 140, 40};
// Two lines of a chosen file's path, and the focus outline clear of them.
constexpr Box kFileButton{184, 240, 400, 56};
constexpr Box kSlider{184, 264, 400, 20};
constexpr int kThumb = 20;
constexpr Box kLogo{14, 10, 28, 28};
// The connection state and the percentage are repainted on their own, in fixed
// areas of the window: (0, 158)-(150, 186) and (36, 202)-(101, 229). Their boxes
// are wide enough for the text engines' layout (GDI+ adds a sixth of the em on
// each side), and their letters stay inside those areas: the percentage's box is
// wider than its area, centred on it.
constexpr Box kDevice{40, 58, 96, 96};

inline std::vector<Entry> Entries() {
  const int buttonY = 306;
  return {
      {"GLOBAL", "FONTTTF", "", {}, "DejaVuSans.ttf"},
      {"GLOBAL", "FOCUSCOLOR", "", {}, "#FFFFFF"},
      {"MAINSCREENNEW", "Main", "", {}, "background.png"},
      {"MAIN", "1", "btnPng_min", kMinimize, " "},
      {"MAIN", "2", "btnPng_close", kClose, " "},
      {"MAIN", "3", "button", {444, buttonY, kBigButton.w, kBigButton.h}, "Next"},
      {"MAIN", "4", "button", {444, buttonY, kBigButton.w, kBigButton.h}, "Update"},
      {"MAIN", "5", "button", {444, buttonY, kBigButton.w, kBigButton.h}, "Done"},
      {"MAIN", "6", "buttonalt", {184, buttonY, kBigButton.w, kBigButton.h}, "Back"},
      {"MAIN", "7", "filebtn", kFileButton, "Click here to select update file"},
      {"MAIN", "8", "progress", kSlider, ""},
      {"TEXT", "TITILE", "title", {52, 12, 420, 24}, "Corvane HT40Q Headset Updater"},
      {"TEXT", "BOTTOM", "footer", {20, kFooterTop + 6, 560, 28}, "Copyright 2025 Corvane. All rights reserved."},
      {"TEXT", "PGMAIN_TEXT1", "main", {32, 66, 540, 36}, "Welcome!"},
      {"TEXT", "PGMAIN_TEXT2", "main", {32, 110, 540, 32}, "1. Plug the dongle into your PC."},
      {"TEXT", "PGMAIN_TEXT3", "main", {32, 144, 540, 32}, "2. Switch the headset on."},
      {"TEXT", "PGMAIN_TEXT4", "main", {32, 178, 540, 32}, "3. Wait until it is found."},
      {"TEXT", "PGMAIN_TEXT5", "main", {32, 212, 540, 32}, "4. Press Next to continue."},
      {"TEXT", "PGMAIN_TEXT6", "main", {32, 256, 400, 32}, "Press F1 for help."},
      {"TEXT", "PGUPDATE_DONGLE", "heading", {184, 64, 400, 64}, "USB Dongle"},
      {"TEXT", "PGUPDATE_HEADSET", "heading", {184, 64, 400, 64}, "Headset"},
      {"TEXT", "PGUPDATE_CONNECTED", "state", {2, 158, 142, 28}, "Connected"},
      {"TEXT", "PGUPDATE_DISCONNECTED", "state", {2, 158, 142, 28}, "Not found"},
      {"TEXT", "PGUPDATE_TEXT", "text", {184, 134, 400, 30}, "Installed firmware:"},
      {"TEXT", "PGUPDATE_VER", "version", {184, 166, 400, 30}, "unknown"},
      {"TEXT", "PGUPDATING_UPDATING", "heading", {184, 64, 400, 64}, "Updating..."},
      {"TEXT", "PGUPDATING_TEXT1", "text", {184, 134, 400, 30}, "Do not unplug the dongle"},
      {"TEXT", "PGUPDATING_TEXT2", "text", {184, 166, 400, 30}, "or switch the headset off."},
      {"TEXT", "PGUPDATING_SCHEDILE", "percent", {28, 202, 81, 27}, "0%"},
      {"TEXT", "PGSUCCESS_SUCCESS", "heading", {184, 64, 400, 64}, "Complete"},
      {"TEXT", "PGSUCCESS_TEXT1", "text", {184, 134, 400, 30}, "The new firmware is installed."},
      {"TEXT", "PGSUCCESS_TEXT2", "text", {184, 166, 400, 30}, "Replug the dongle and switch"},
      {"TEXT", "PGSUCCESS_TEXT3", "text", {184, 198, 400, 30}, "the headset off and on again."},
      {"TEXT", "PGSUCCESS_TEXT4", "text", {184, 240, 400, 30}, "Press Done to finish."},
      {"TEXT", "PGSUCCESS_VER", "version", {16, 160, 144, 28}, ""},
      {"PNG", "LOGO", "logo", kLogo, "logo.png"},
      {"PNG", "DONGLE", "device", kDevice, "dongle.png"},
      {"PNG", "HEADSET", "device", kDevice, "headset.png"},
  };
}

}  // namespace skin
