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

// Skin rectangles are used with each coordinate held within +-kSkinCoordinateLimit: far
// beyond any screen, yet small enough that no width, height or sum of such coordinates,
// nor a width in the text layout's units (1024 a pixel), overflows an int.
constexpr int32_t kSkinCoordinateLimit = 1 << 19;
Rect BoundedRect(const Rect& rect);

// Control form: name = the first field; the rectangle from the next four numbers;
// text = the last field but one; the flag is set when the capital letters "TRUE"
// occur anywhere after the first comma. Never fails: what cannot be read stays
// zero or empty.
LayoutEntry ParseLayoutEntry(const WString& value);

// Drawing form: the first field is ignored; the rectangle from the next four
// numbers; text = everything between the fourth number and the last field,
// commas included. Never fails.
DrawEntry ParseDrawEntry(const WString& value);
