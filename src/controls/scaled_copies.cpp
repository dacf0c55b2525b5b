#include "controls/scaled_copies.h"

#include <utility>

#include "picture/bitmap_helpers.h"
#include "picture/scaled_blend.h"

const Picture& ScaledCopies::Get(const Picture& source, const DeviceScale& scale, int width, int height) {
  if (scale.IsUnit() || source.IsEmpty() || (source.Width() == width && source.Height() == height)) return source;
  for (const Copy& copy : copies_) {
    // Matched by address and size, not content, so changed pixels need a Clear first.
    if (copy.source == &source && copy.width == width && copy.height == height) return copy.scaled;
  }
  // Blending onto transparent black keeps each scaled sample as it is.
  Picture scaled = CreateDib32(width, height);
  BlendScaled(scaled, Rect{0, 0, width, height}, source);
  copies_.push_back(Copy{&source, width, height, std::move(scaled)});
  return copies_.back().scaled;
}
