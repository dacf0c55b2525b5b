// The density of the Linux window: the desktop's font resolution, which GDK
// reports multiplied by the window scale, gives GTK units per logical pixel above
// 1 only where it asks for more than the window scale gives; input in GTK units
// maps back to the logical pixel under it.
#include <gtest/gtest.h>

#include "platform/linux/density.h"

namespace {

TEST(LinuxDensity, UnitsPerLogicalPixelFromTheFontResolution) {
  const struct {
    int xftDpi;
    int windowScale;
    double units;
  } cases[] = {
      {-1, 1, 1.0},          {-1, 2, 1.0},          {96 * 1024, 1, 1.0},  {144 * 1024, 1, 1.5},
      {120 * 1024, 1, 1.25}, {192 * 1024, 2, 1.0},  {288 * 1024, 2, 1.5}, {96 * 1024, 2, 1.0},
      {72 * 1024, 1, 1.0},   {98304 + 300, 1, 1.0}, {144 * 1024, 0, 1.0},
  };
  for (const auto& c : cases)
    EXPECT_DOUBLE_EQ(UnitsPerLogicalPixel(c.xftDpi, c.windowScale), c.units) << c.xftDpi << " at " << c.windowScale;
}

TEST(LinuxDensity, InputAndRepaintAreasAtFractionalUnits) {
  LinuxDensity density;
  density.units.factor = 1.5;
  density.windowScale = 2;
  EXPECT_DOUBLE_EQ(density.Frame().factor, 3.0);
  // Logical pixel 0 covers GTK units 0 to 2 and pixel 1 units 2 to 3.
  EXPECT_EQ(density.ToLogical(2.0, 1.9).x, 1);
  EXPECT_EQ(density.ToLogical(2.0, 1.9).y, 0);
  EXPECT_EQ(density.ToLogical(-0.5, 0).x, -1);
  // Logical 1 to 3 reaches units 1.5 to 4.5: units 1 to 5 are redrawn.
  EXPECT_EQ(density.UnitsCovering(Rect{1, 1, 3, 3}), (Rect{1, 1, 5, 5}));
  LinuxDensity unit;
  EXPECT_EQ(unit.UnitsCovering(Rect{3, 5, 7, 9}), (Rect{3, 5, 7, 9}));
  EXPECT_EQ(unit.ToLogical(3.7, 5.2).x, 3);
}

}  // namespace
