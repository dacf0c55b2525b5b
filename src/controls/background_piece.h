// The piece of the dialog's background under a control, which the control paints
// first: the logical piece, and the piece of the background made at a frame's
// density, which a paint at that density takes instead of scaling the logical one.
#pragma once

#include <cstddef>  // picture.h uses size_t without including it

#include "controls/scaled_copies.h"
#include "platform/device_scale.h"
#include "platform/geometry.h"
#include "platform/picture.h"

class BackgroundPiece {
 public:
  // The piece of `dialogBackground` under `rect`.
  void Set(const Picture& dialogBackground, const Rect& rect);
  // The piece of `deviceBackground` (the background at `scale`) under rect's device image.
  void SetDevice(const Picture& deviceBackground, const Rect& rect, const DeviceScale& scale);
  // The piece to paint at `scale`, width x height device pixels.
  const Picture& At(const DeviceScale& scale, int width, int height);

 private:
  Picture logical_;
  Picture device_;
  double deviceFactor_ = 0;
  ScaledCopies scaled_;
};
