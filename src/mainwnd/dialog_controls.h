// The dialog's controls, in one table that the skin load, the painter, the
// focus and the readers all read: which skin entry places and pictures each,
// when its pictures are decoded, how its caption is drawn and what readers call
// it. The table's order is the tab order: the window's buttons, then the
// pages' in the order the pages draw them, top to bottom and left to right.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>

enum class DialogControl { kMinimize, kClose, kNext, kFile, kBack, kUpdate, kDone, kProgress };

enum class PictureTime {
  // Shown by the main page: each state when a frame first shows it, the others right after that frame.
  kFirstFrame,
  // Shown by another page: when the main page is first left.
  kOtherPage,
};

struct ControlSpec {
  DialogControl control;
  // Its entry in the skin's MAIN section ("1" to "8").
  int skinEntry;
  PictureTime pictures;
  // The caption: 0 for the skin's small grey caption, else drawn bold and white
  // at this height, greyed to `disabledTextColor` when disabled.
  int captionHeight;
  uint32_t disabledTextColor;
  // What readers call a control that shows a picture or a changing caption;
  // nullptr: its caption names it.
  const char16_t* readerName;
  bool windowButton;
};

inline constexpr ControlSpec kDialogControls[] = {
    {DialogControl::kMinimize, 1, PictureTime::kFirstFrame, 0, 0, u"Minimize", true},
    {DialogControl::kClose, 2, PictureTime::kFirstFrame, 0, 0, u"Close", true},
    {DialogControl::kNext, 3, PictureTime::kFirstFrame, 20, 0xAAAAAA, nullptr, false},
    // Its caption is the file's state (chosen, asked for, refused), not its purpose.
    {DialogControl::kFile, 7, PictureTime::kOtherPage, 19, 0x464646, u"Firmware file", false},
    {DialogControl::kBack, 6, PictureTime::kOtherPage, 20, 0x464646, nullptr, false},
    {DialogControl::kUpdate, 4, PictureTime::kFirstFrame, 20, 0xAAAAAA, nullptr, false},
    {DialogControl::kDone, 5, PictureTime::kOtherPage, 20, 0x464646, nullptr, false},
    {DialogControl::kProgress, 8, PictureTime::kOtherPage, 0, 0, u"Update progress", false},
};

// The reader node of a control: 1, 2, ... in the table's order (the page texts' start at 100).
constexpr int ReaderIdOf(DialogControl control) { return static_cast<int>(control) + 1; }

// The control that the skin's MAIN entry `number` places and pictures.
constexpr const ControlSpec& SpecOfSkinEntry(int number) {
  for (const ControlSpec& spec : kDialogControls)
    if (spec.skinEntry == number) return spec;
  throw "a skin entry that no control uses";
}

// The table is indexed by the enumeration, and each skin entry serves one control.
constexpr bool EveryEntryOnce() {
  for (int number = 1; number <= static_cast<int>(std::size(kDialogControls)); ++number) {
    int uses = 0;
    for (const ControlSpec& spec : kDialogControls) uses += spec.skinEntry == number ? 1 : 0;
    if (uses != 1) return false;
  }
  return true;
}
static_assert(EveryEntryOnce(), "each of the skin's MAIN entries must serve exactly one control");

constexpr bool TableFollowsEnumeration() {
  for (size_t i = 0; i < std::size(kDialogControls); ++i)
    if (static_cast<size_t>(kDialogControls[i].control) != i) return false;
  return true;
}
static_assert(TableFollowsEnumeration(), "kDialogControls must list the controls in DialogControl's order");
