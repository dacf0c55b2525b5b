// The keyboard focus outline: a thin dotted line in the given colour, drawn over
// a control's picture a little inside its rectangle, as a push button shows its
// focus rectangle.
#pragma once

#include <cstddef>  // picture.h uses size_t without including it
#include <cstdint>

#include "platform/geometry.h"
#include "platform/picture.h"

// How far inside the control's rectangle the outline runs.
constexpr int kFocusCueInset = 2;

// Blends the outline of `rect` (client coordinates of `frame`), inset by
// kFocusCueInset, onto `frame`: every other pixel along it is opaque `colorRef`
// (0x00BBGGRR). A rectangle too small for the inset gets no outline.
void DrawFocusCue(Picture& frame, const Rect& rect, uint32_t colorRef);
