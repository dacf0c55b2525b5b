#include "controls/focus_cue.h"

#include <cstddef>

#include "controls/bitmap_helpers.h"

void DrawFocusCue(Picture& frame, const Rect& rect, uint32_t colorRef, const DeviceScale& scale) {
  const Rect inner = scale.ToDevice(Rect{rect.left + kFocusCueInset, rect.top + kFocusCueInset,
                                         rect.right - kFocusCueInset, rect.bottom - kFocusCueInset});
  const int width = inner.Width();
  const int height = inner.Height();
  Picture outline = CreateDib32(width, height);
  if (outline.IsEmpty()) return;
  const auto dot = [&](int x, int y) {
    // Every other pixel, counted along both axes, so the corners meet on the same phase.
    if ((x + y) % 2 != 0) return;
    uint8_t* pixel = outline.Row(y) + static_cast<ptrdiff_t>(x) * 4;
    pixel[0] = static_cast<uint8_t>(colorRef >> 16);
    pixel[1] = static_cast<uint8_t>(colorRef >> 8);
    pixel[2] = static_cast<uint8_t>(colorRef);
    pixel[3] = 255;
  };
  for (int x = 0; x < width; ++x) {
    dot(x, 0);
    dot(x, height - 1);
  }
  for (int y = 0; y < height; ++y) {
    dot(0, y);
    dot(width - 1, y);
  }
  AlphaBlend(frame, Point{inner.left, inner.top}, outline, Rect{0, 0, width, height});
}
