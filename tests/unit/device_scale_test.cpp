// The mapping of logical pixels onto a frame's device pixels, where rounding can
// go wrong: odd sizes and positions at fractional scales, edges shared by
// neighbouring rectangles, and the way back from a device pixel to its logical one.
#include "platform/device_scale.h"

#include <gtest/gtest.h>

namespace {

const double kFactors[] = {1.0, 1.25, 1.5, 1.75, 2.0, 2.5, 3.0};

TEST(DeviceScale, KnownSizes) {
  const struct {
    double factor;
    int logical;
    int device;
  } cases[] = {
      {1.0, 599, 599}, {1.5, 599, 899}, {1.5, 399, 599}, {2.0, 599, 1198}, {1.25, 3, 4},
      {1.5, 1, 2},     {1.5, 3, 5},     {1.75, 7, 12},   {1.5, -1, -1},    {1.5, -3, -4},
  };
  for (const auto& c : cases)
    EXPECT_EQ(DeviceScale{c.factor}.ToDevice(c.logical), c.device) << c.factor << " x " << c.logical;
}

// Every device pixel belongs to exactly one logical pixel, the one whose device
// image holds it, and every logical pixel owns at least one device pixel.
TEST(DeviceScale, EachDevicePixelMapsBackIntoItsLogicalPixel) {
  for (double factor : kFactors) {
    const DeviceScale scale{factor};
    for (int device = -40; device < 1300; ++device) {
      const int logical = scale.ToLogical(device);
      ASSERT_LE(scale.ToDevice(logical), device) << factor << " at " << device;
      ASSERT_LT(device, scale.ToDevice(logical + 1)) << factor << " at " << device;
    }
    for (int logical = -20; logical < 700; ++logical) {
      ASSERT_EQ(scale.ToLogical(scale.ToDevice(logical)), logical) << factor << " at " << logical;
      ASSERT_LT(scale.ToDevice(logical), scale.ToDevice(logical + 1)) << factor << " at " << logical;
    }
  }
}

// The covering rectangle's device image holds the device rectangle, and no side
// can move inwards without losing a device pixel.
TEST(DeviceScale, LogicalCoveringIsTheSmallestThatCovers) {
  const Rect devices[] = {{0, 0, 1, 1},     {1, 1, 2, 2},     {3, 5, 8, 13},  {37, 203, 101, 229},
                          {0, 0, 898, 598}, {0, 0, 899, 599}, {-5, -3, 7, 9}, {899, 599, 900, 600}};
  for (double factor : kFactors) {
    const DeviceScale scale{factor};
    for (const Rect& device : devices) {
      const Rect logical = scale.ToLogicalCovering(device);
      const Rect image = scale.ToDevice(logical);
      SCOPED_TRACE(::testing::Message() << factor << " {" << device.left << "," << device.top << "," << device.right
                                        << "," << device.bottom << "}");
      EXPECT_LE(image.left, device.left);
      EXPECT_LE(image.top, device.top);
      EXPECT_GE(image.right, device.right);
      EXPECT_GE(image.bottom, device.bottom);
      EXPECT_GT(scale.ToDevice(logical.left + 1), device.left);
      EXPECT_GT(scale.ToDevice(logical.top + 1), device.top);
      EXPECT_LT(scale.ToDevice(logical.right - 1), device.right);
      EXPECT_LT(scale.ToDevice(logical.bottom - 1), device.bottom);
    }
  }
  EXPECT_TRUE(DeviceScale{1.5}.ToLogicalCovering(Rect{4, 4, 4, 9}).IsEmpty());
}

// At the unit scale every value maps onto itself, so 96-DPI frames stay as they were.
TEST(DeviceScale, UnitScaleIsTheIdentity) {
  const DeviceScale unit;
  for (const Rect& rect : {Rect{0, 0, 599, 399}, Rect{-7, 3, 11, 5}, Rect{36, 202, 101, 229}}) {
    EXPECT_EQ(unit.ToDevice(rect), rect);
    EXPECT_EQ(unit.ToLogicalCovering(rect), rect);
  }
}

}  // namespace
