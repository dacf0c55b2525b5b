// The one picture type of the program: 32-bit BGRA, premultiplied alpha, owned
// pixels, rows top-down. Backends decode into it, draw text into it and present
// it; every composition step is core code.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class Picture {
 public:
  Picture() = default;
  Picture(int width, int height) { Reset(width, height); }

  // Zero-filled (transparent black) pixels; a non-positive size gives an empty picture.
  void Reset(int width, int height) {
    if (width <= 0 || height <= 0) {
      width_ = height_ = 0;
      pixels_.clear();
      return;
    }
    width_ = width;
    height_ = height;
    pixels_.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
  }

  bool IsEmpty() const { return pixels_.empty(); }
  int Width() const { return width_; }
  int Height() const { return height_; }
  int Stride() const { return width_ * 4; }
  uint8_t* Row(int y) { return pixels_.data() + static_cast<size_t>(y) * Stride(); }
  const uint8_t* Row(int y) const { return pixels_.data() + static_cast<size_t>(y) * Stride(); }
  uint8_t* Data() { return pixels_.data(); }
  const uint8_t* Data() const { return pixels_.data(); }

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<uint8_t> pixels_;
};
