// Drawing a premultiplied picture scaled into a rectangle of another, the way a
// page picture is placed by its skin entry.
#pragma once

#include <cstddef>  // picture.h uses size_t without including it

#include "platform/geometry.h"
#include "platform/picture.h"

// Draws the whole of `source` scaled to `target` (in `destination`'s pixels) with
// source-over blending, constant alpha 255 and per-pixel source alpha; both
// pictures are premultiplied. Sampling is bilinear with pixel centres mapped onto
// pixel centres and the source's edge pixels repeated, so a picture drawn at its
// own size is copied exactly. Only the part of `target` inside `destination` is
// drawn; an empty source or a target without positive width and height draws
// nothing.
void BlendScaled(Picture& destination, const Rect& target, const Picture& source);
