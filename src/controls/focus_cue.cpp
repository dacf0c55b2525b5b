/*
 * Fills the band between two nested rectangles row by row, skipping pixels inside the inner one.
 * The frame's edges limit only the loops, so an outline that is partly outside keeps its shape.
 */
#include "controls/focus_cue.h"

#include <algorithm>
#include <cstddef>

namespace {

Rect Inset(const Rect& rect, int by) { return Rect{rect.left + by, rect.top + by, rect.right - by, rect.bottom - by}; }

}  // namespace

void DrawFocusCue(Picture& frame, const Rect& rect, uint32_t colorRef, const DeviceScale& scale) {
  const Rect outer = scale.ToDevice(Inset(rect, kFocusCueInset));
  const Rect inner = scale.ToDevice(Inset(rect, kFocusCueInset + kFocusCueWidth));
  // The inner rectangle gives up 6 logical pixels on each side, so a side of 12 leaves nothing.
  if (inner.IsEmpty()) return;
  // Stored blue first: 0x00112233 becomes 0x11, 0x22, 0x33, 255.
  const uint8_t pixel[4] = {static_cast<uint8_t>(colorRef >> 16), static_cast<uint8_t>(colorRef >> 8),
                            static_cast<uint8_t>(colorRef), 255};
  const int top = std::max(outer.top, 0), bottom = std::min(outer.bottom, frame.Height());
  const int left = std::max(outer.left, 0), right = std::min(outer.right, frame.Width());
  for (int y = top; y < bottom; ++y) {
    const bool innerRow = y >= inner.top && y < inner.bottom;
    uint8_t* row = frame.Row(y);
    for (int x = left; x < right; ++x) {
      if (innerRow && x >= inner.left && x < inner.right) continue;
      std::copy(pixel, pixel + 4, row + static_cast<ptrdiff_t>(x) * 4);
    }
  }
}
