// The keyboard focus outline: a solid band in the given colour, drawn over a
// control's picture a little inside its rectangle, as a push button shows its
// focus rectangle. It lies clear of a face's own edge, so a dashed or light
// border does not swallow it.
#pragma once

#include <cstddef>  // picture.h uses size_t without including it
#include <cstdint>

#include "platform/device_scale.h"
#include "platform/geometry.h"
#include "platform/picture.h"

// How far inside the control's rectangle the outline runs, and how wide it is,
// in logical pixels.
constexpr int kFocusCueInset = 4;
constexpr int kFocusCueWidth = 2;

// Paints the outline of `rect` (logical client coordinates) onto `frame` of
// device pixels at `scale`: opaque `colorRef` (0x00BBGGRR) between the rectangle
// inset by kFocusCueInset and the rectangle inset by kFocusCueInset +
// kFocusCueWidth, both edges mapped to the device on their own, so the band keeps
// its logical width at every density. A rectangle too small for the band gets no
// outline.
void DrawFocusCue(Picture& frame, const Rect& rect, uint32_t colorRef, const DeviceScale& scale = DeviceScale{});
