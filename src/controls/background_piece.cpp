/*
 * Holds a logical crop and an optional device crop of the background; Set discards the device
 * crop, so SetDevice has to come after it.
 */
#include "controls/background_piece.h"

#include "picture/bitmap_helpers.h"

void BackgroundPiece::Set(const Picture& dialogBackground, const Rect& rect) {
  CropBitmap(logical_, dialogBackground, rect);
  device_ = Picture();
  deviceFactor_ = 0;
  scaled_.Clear();
}

void BackgroundPiece::SetDevice(const Picture& deviceBackground, const Rect& rect, const DeviceScale& scale) {
  device_ = Picture();
  CropBitmap(device_, deviceBackground, scale.ToDevice(rect));
  deviceFactor_ = device_.IsEmpty() ? 0 : scale.factor;
}

const Picture& BackgroundPiece::At(const DeviceScale& scale, int width, int height) {
  // A device crop of another factor or size gives way to the scaled logical piece.
  if (!scale.IsUnit() && deviceFactor_ == scale.factor && device_.Width() == width && device_.Height() == height)
    return device_;
  return scaled_.Get(logical_, scale, width, height);
}
