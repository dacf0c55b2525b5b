// The keyboard focus outline: a thin dotted line in the given colour, drawn over
// a control's picture a little inside its rectangle, as a push button shows its
// focus rectangle.
#pragma once

#include <cstddef>  // picture.h uses size_t without including it
#include <cstdint>

#include "platform/device_scale.h"
#include "platform/geometry.h"
#include "platform/picture.h"

// How far inside the control's rectangle the outline runs, in logical pixels.
constexpr int kFocusCueInset = 2;

// Blends the outline of `rect` (logical client coordinates), inset by
// kFocusCueInset, onto `frame` of device pixels at `scale`: every other device
// pixel along it is opaque `colorRef` (0x00BBGGRR), so the line stays one device
// pixel thin at every density. A rectangle too small for the inset gets no outline.
void DrawFocusCue(Picture& frame, const Rect& rect, uint32_t colorRef, const DeviceScale& scale = DeviceScale{});
