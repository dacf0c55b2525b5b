// Small pictures for the unit tests: filled with one pixel, and read or written
// one pixel at a time.
#pragma once

#include <array>
#include <cstdint>

#include "platform/picture.h"

using Pixel = std::array<uint8_t, 4>;  // B, G, R, A as stored

inline void Set(Picture& picture, int x, int y, Pixel pixel) {
  for (int c = 0; c < 4; ++c) picture.Row(y)[x * 4 + c] = pixel[c];
}

inline Pixel At(const Picture& picture, int x, int y) {
  const uint8_t* p = picture.Row(y) + x * 4;
  return {p[0], p[1], p[2], p[3]};
}

inline Picture Solid(int width, int height, Pixel pixel) {
  Picture picture(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) Set(picture, x, y, pixel);
  return picture;
}
