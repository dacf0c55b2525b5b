// Picture operations shared by the skinned controls, the skin's drawing and load
// and the page painter: cropping, empty off-screen pictures, source-over
// blending, plain copies and premultiplication, all on the core Picture (32-bit
// BGRA, premultiplied alpha).
#pragma once

#include <cstddef>  // picture.h uses size_t without including it
#include <cstdint>

#include "platform/geometry.h"
#include "platform/picture.h"

// The largest picture these helpers make, in pixels (4096 x 2048, more than a 4K
// screen). They make the controls' pictures, sized from skin rectangles; a larger
// one is refused before anything is allocated, and the result is empty.
constexpr int64_t kMaxPicturePixels = int64_t{1} << 23;

// Whether a picture of width x height may be made.
bool FitsPicture(int64_t width, int64_t height);

// Copies `rect` (left, top, right, bottom in the source's pixels) of `source` into
// a new picture of exactly rect's size that replaces `destination`'s picture; all
// four channels are copied unchanged. Parts of the rectangle outside the source
// are transparent black. An empty source leaves `destination` as it was; a
// rectangle without positive width and height, or too large, leaves it empty.
void CropBitmap(Picture& destination, const Picture& source, const Rect& rect);

// A transparent-black picture of width x height; empty for a non-positive or too
// large size.
Picture CreateDib32(int width, int height);

// Source-over blending of `sourceRect` of `source` onto `destination` with its
// top-left corner at `at`, with constant alpha 255 and per-pixel source alpha:
// for each channel, dst = src + dst * (255 - srcAlpha) / 255, the division
// rounded to the nearest integer, i.e. (dst * (255 - srcAlpha) + 127) / 255.
// A source that is not properly premultiplied (a colour above its alpha) can sum
// past 255; such a channel saturates at 255. Only the part of the rectangle that
// lies inside both pictures is drawn.
void AlphaBlend(Picture& destination, Point at, const Picture& source, const Rect& sourceRect);

// Plain copy of `sourceRect` of `source` to `at` in `destination`, all four
// channels, clipped to both pictures like AlphaBlend.
void CopyPicture(Picture& destination, Point at, const Picture& source, const Rect& sourceRect);

// Turns straight alpha into premultiplied alpha in place: each colour byte becomes
// value * alpha / 255 rounded down; alpha is unchanged.
void Premultiply(Picture& picture);
