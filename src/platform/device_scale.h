// How the client area's logical pixels (96 per inch, the skin's unit) reach the
// device pixels of a frame. Every edge is mapped on its own, rounded to the
// nearest device pixel, so rectangles that share an edge in logical pixels share
// it on the device too, and the factor 1 maps every value onto itself.
#pragma once

#include <cmath>

#include "platform/geometry.h"

struct DeviceScale {
  // Device pixels per logical pixel; 1 at 96 DPI.
  double factor = 1.0;

  bool IsUnit() const { return factor == 1.0; }

  int ToDevice(int logical) const { return Clamp(std::floor(logical * factor + 0.5)); }
  Rect ToDevice(const Rect& logical) const {
    return Rect{ToDevice(logical.left), ToDevice(logical.top), ToDevice(logical.right), ToDevice(logical.bottom)};
  }
  // The logical pixel whose device image holds the device pixel `device`: the
  // largest p with ToDevice(p) <= device.
  int ToLogical(int device) const { return Clamp(std::ceil((device + 0.5) / factor) - 1); }
  Point ToLogical(Point device) const { return Point{ToLogical(device.x), ToLogical(device.y)}; }
  // The smallest logical rectangle whose device image covers `device`.
  Rect ToLogicalCovering(const Rect& device) const {
    if (device.IsEmpty()) return Rect{};
    return Rect{ToLogical(device.left), ToLogical(device.top), ToLogical(device.right - 1) + 1,
                ToLogical(device.bottom - 1) + 1};
  }

  // Whether pictures drawn at twice the density (a skin's "@2x" twins) serve
  // frames at this scale better than the plain ones: above the unit scale a
  // twin scaled down keeps edges that the plain picture scaled up would blur.
  bool WantsHiRes() const { return factor > 1.0; }

 private:
  static int Clamp(double value) {
    constexpr double kLimit = 1 << 30;
    return static_cast<int>(value < -kLimit ? -kLimit : value > kLimit ? kLimit : value);
  }
};
