#include "picture/scaled_blend.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

// 16.16 fixed point.
constexpr int kShift = 16;
constexpr int64_t kOne = int64_t{1} << kShift;

struct Tap {
  int first;        // index of the first source sample
  int second;       // index of the second source sample (equal at the edges)
  uint32_t weight;  // weight of the second sample, 0..256
};

// For each destination index in [from, to), the two source samples and the
// weight of the second, mapping pixel centres onto pixel centres.
std::vector<Tap> Taps(int sourceSize, int targetSize, int from, int to) {
  std::vector<Tap> taps;
  taps.reserve(static_cast<size_t>(to - from));
  const int64_t step = (static_cast<int64_t>(sourceSize) << kShift) / targetSize;
  for (int d = from; d < to; ++d) {
    // position = (d + 0.5) * source / target - 0.5, in fixed point
    const int64_t position = ((2 * static_cast<int64_t>(d) + 1) * step) / 2 - kOne / 2;
    if (position <= 0) {
      taps.push_back({0, 0, 0});
      continue;
    }
    const int first = static_cast<int>(position >> kShift);
    if (first >= sourceSize - 1) {
      taps.push_back({sourceSize - 1, sourceSize - 1, 0});
      continue;
    }
    const uint32_t weight = static_cast<uint32_t>((position & (kOne - 1)) >> (kShift - 8));
    taps.push_back({first, first + 1, weight});
  }
  return taps;
}

inline uint32_t Mix(uint32_t a, uint32_t b, uint32_t weight) { return a * (256 - weight) + b * weight; }

// x * 255-ths, rounded to nearest, for x * inverse up to 255 * 255, without dividing.
inline uint32_t Over(uint32_t destination, uint32_t inverse) {
  const uint32_t product = destination * inverse + 128;
  return (product + (product >> 8)) >> 8;
}

inline void BlendPixel(uint8_t* out, const uint32_t (&sample)[4]) {
  const uint32_t inverse = 255 - sample[3];
  if (inverse == 0) {
    for (int c = 0; c < 4; ++c) out[c] = static_cast<uint8_t>(sample[c]);
  } else if (inverse != 255) {
    for (int c = 0; c < 4; ++c)
      out[c] = static_cast<uint8_t>(std::min<uint32_t>(255, sample[c] + Over(out[c], inverse)));
  } else {
    for (int c = 0; c < 3; ++c) out[c] = static_cast<uint8_t>(std::min<uint32_t>(255, out[c] + sample[c]));
  }
}

// The picture at its own size: no sampling.
void BlendUnscaled(Picture& destination, const Rect& target, const Picture& source, int left, int top, int right,
                   int bottom) {
  for (int y = top; y < bottom; ++y) {
    const uint8_t* in = source.Row(y - target.top) + static_cast<size_t>(left - target.left) * 4;
    uint8_t* out = destination.Row(y) + static_cast<size_t>(left) * 4;
    for (int x = left; x < right; ++x, in += 4, out += 4) {
      const uint32_t sample[4] = {in[0], in[1], in[2], in[3]};
      BlendPixel(out, sample);
    }
  }
}

}  // namespace

void BlendScaled(Picture& destination, const Rect& target, const Picture& source) {
  if (source.IsEmpty() || destination.IsEmpty() || target.IsEmpty()) return;
  const int left = std::max(target.left, 0);
  const int top = std::max(target.top, 0);
  const int right = std::min(target.right, destination.Width());
  const int bottom = std::min(target.bottom, destination.Height());
  if (left >= right || top >= bottom) return;
  if (target.Width() == source.Width() && target.Height() == source.Height())
    return BlendUnscaled(destination, target, source, left, top, right, bottom);

  const std::vector<Tap> columns = Taps(source.Width(), target.Width(), left - target.left, right - target.left);
  const std::vector<Tap> rows = Taps(source.Height(), target.Height(), top - target.top, bottom - target.top);
  for (int y = top; y < bottom; ++y) {
    const Tap& row = rows[static_cast<size_t>(y - top)];
    const uint8_t* upper = source.Row(row.first);
    const uint8_t* lower = source.Row(row.second);
    uint8_t* out = destination.Row(y) + static_cast<size_t>(left) * 4;
    for (const Tap& column : columns) {
      const size_t a = static_cast<size_t>(column.first) * 4;
      const size_t b = static_cast<size_t>(column.second) * 4;
      uint32_t sample[4];
      for (int c = 0; c < 4; ++c) {
        const uint32_t top2 = Mix(upper[a + c], upper[b + c], column.weight);
        const uint32_t bottom2 = Mix(lower[a + c], lower[b + c], column.weight);
        // Two weights of 256 each: divide by 65536 with rounding.
        sample[c] = (Mix(top2, bottom2, row.weight) + 32768) >> 16;
      }
      BlendPixel(out, sample);
      out += 4;
    }
  }
}
