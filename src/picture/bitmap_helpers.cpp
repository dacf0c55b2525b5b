#include "picture/bitmap_helpers.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace {

// The overlap of a source rectangle placed at a destination point with both pictures.
struct Overlap {
  int sourceX;
  int sourceY;
  int destinationX;
  int destinationY;
  int width;
  int height;
};

// Computed in 64 bits, so any int rectangle and point are safe.
std::optional<Overlap> Clip(const Picture& destination, Point at, const Picture& source, const Rect& rect) {
  int64_t sourceLeft = rect.left;
  int64_t sourceTop = rect.top;
  int64_t destinationX = at.x;
  int64_t destinationY = at.y;
  if (sourceLeft < 0) {
    destinationX -= sourceLeft;
    sourceLeft = 0;
  }
  if (sourceTop < 0) {
    destinationY -= sourceTop;
    sourceTop = 0;
  }
  if (destinationX < 0) {
    sourceLeft -= destinationX;
    destinationX = 0;
  }
  if (destinationY < 0) {
    sourceTop -= destinationY;
    destinationY = 0;
  }
  const int64_t width = std::min(int64_t{rect.right}, int64_t{source.Width()}) - sourceLeft;
  const int64_t height = std::min(int64_t{rect.bottom}, int64_t{source.Height()}) - sourceTop;
  const int64_t clippedWidth = std::min(width, int64_t{destination.Width()} - destinationX);
  const int64_t clippedHeight = std::min(height, int64_t{destination.Height()} - destinationY);
  if (clippedWidth <= 0 || clippedHeight <= 0) return std::nullopt;
  return Overlap{static_cast<int>(sourceLeft),   static_cast<int>(sourceTop),    static_cast<int>(destinationX),
                 static_cast<int>(destinationY), static_cast<int>(clippedWidth), static_cast<int>(clippedHeight)};
}

uint8_t BlendChannel(uint8_t source, uint8_t destination, unsigned inverseAlpha) {
  const unsigned value = source + (destination * inverseAlpha + 127u) / 255u;
  return static_cast<uint8_t>(std::min(value, 255u));
}

}  // namespace

bool FitsPicture(int64_t width, int64_t height) {
  return width > 0 && height > 0 && width <= kMaxPicturePixels && height <= kMaxPicturePixels &&
         width * height <= kMaxPicturePixels;
}

void CropBitmap(Picture& destination, const Picture& source, const Rect& rect) {
  if (source.IsEmpty()) return;
  const int64_t width = int64_t{rect.right} - rect.left;
  const int64_t height = int64_t{rect.bottom} - rect.top;
  destination = CreateDib32(FitsPicture(width, height) ? static_cast<int>(width) : 0,
                            FitsPicture(width, height) ? static_cast<int>(height) : 0);
  CopyPicture(destination, Point{0, 0}, source, rect);
}

Picture CreateDib32(int width, int height) {
  if (!FitsPicture(width, height)) return Picture();
  return Picture(width, height);
}

void AlphaBlend(Picture& destination, Point at, const Picture& source, const Rect& sourceRect) {
  const auto overlap = Clip(destination, at, source, sourceRect);
  if (!overlap) return;
  for (int y = 0; y < overlap->height; ++y) {
    const uint8_t* from = source.Row(overlap->sourceY + y) + static_cast<size_t>(overlap->sourceX) * 4;
    uint8_t* to = destination.Row(overlap->destinationY + y) + static_cast<size_t>(overlap->destinationX) * 4;
    for (int x = 0; x < overlap->width; ++x, from += 4, to += 4) {
      // Exact shortcuts for the common pixels: a clear source leaves the
      // destination as it is, an opaque one replaces it.
      uint32_t pixel;
      std::memcpy(&pixel, from, 4);
      if (pixel == 0) continue;
      if (from[3] == 255) {
        std::memcpy(to, from, 4);
        continue;
      }
      const unsigned inverseAlpha = 255u - from[3];
      for (int channel = 0; channel < 4; ++channel) {
        to[channel] = BlendChannel(from[channel], to[channel], inverseAlpha);
      }
    }
  }
}

void CopyPicture(Picture& destination, Point at, const Picture& source, const Rect& sourceRect) {
  const auto overlap = Clip(destination, at, source, sourceRect);
  if (!overlap) return;
  for (int y = 0; y < overlap->height; ++y) {
    std::memcpy(destination.Row(overlap->destinationY + y) + static_cast<size_t>(overlap->destinationX) * 4,
                source.Row(overlap->sourceY + y) + static_cast<size_t>(overlap->sourceX) * 4,
                static_cast<size_t>(overlap->width) * 4);
  }
}

void Premultiply(Picture& picture) {
  uint8_t* pixel = picture.Data();
  const size_t count = static_cast<size_t>(picture.Width()) * static_cast<size_t>(picture.Height());
  for (size_t i = 0; i < count; ++i, pixel += 4) {
    const unsigned alpha = pixel[3];
    if (alpha == 255) continue;  // most pixels are opaque and stay as they are
    for (int channel = 0; channel < 3; ++channel) {
      pixel[channel] = static_cast<uint8_t>(pixel[channel] * alpha / 255u);
    }
  }
}
