// The records parsed from one skin value. A value is a line of comma-separated
// fields: "first field, x, y, w, h, further fields ..., text field, last field".
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/geometry.h"
#include "platform/wtext.h"

// A control's place, picture name and caption.
struct LayoutEntry {
  // The record holds at most this many code units of each text; longer ones are cut.
  static constexpr size_t kMaxNameLength = 39;
  static constexpr size_t kMaxTextLength = 99;

  WString name;
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
  WString text;
  // The control uses one picture for all its states.
  bool singlePicture = false;
};

// A page text's or page picture's place and text.
struct DrawEntry {
  Rect rect;
  WString text;
};

// Control form: name = the first field; the rectangle from the next four numbers;
// text = the last field but one; the flag is set when the capital letters "TRUE"
// occur anywhere after the first comma. Never fails: what cannot be read stays
// zero or empty.
LayoutEntry ParseLayoutEntry(const WString& value);

// Drawing form: the first field is ignored; the rectangle from the next four
// numbers; text = everything between the fourth number and the last field,
// commas included. Never fails.
DrawEntry ParseDrawEntry(const WString& value);
