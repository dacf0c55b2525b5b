/*
 * Derives a widget's density from its scale factor and font resolution, and converts between GTK
 * units and logical pixels.
 */
#include "platform/linux/density.h"

#include <algorithm>
#include <cmath>

Point LinuxDensity::ToLogical(gdouble x, gdouble y) const {
  // Floor rather than a cast: -0.5 becomes -1 and stays outside the surface.
  return units.ToLogical(Point{static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y))});
}

Rect LinuxDensity::UnitsCovering(const Rect& logical) const {
  if (units.IsUnit()) return logical;
  // Edges round outwards: at a factor of 1.25, 3 to 5 is 3.75 to 6.25 and becomes 3 to 7.
  return Rect{static_cast<int>(std::floor(logical.left * units.factor)),
              static_cast<int>(std::floor(logical.top * units.factor)),
              static_cast<int>(std::ceil(logical.right * units.factor)),
              static_cast<int>(std::ceil(logical.bottom * units.factor))};
}

double UnitsPerLogicalPixel(int xftDpi, int windowScale) {
  if (xftDpi <= 0 || windowScale <= 0) return 1.0;
  // Counted in whole dots per inch per window scale step, as desktops set it.
  const double units = std::round(xftDpi / 1024.0 / windowScale) / 96.0;
  return units > 1.0 ? units : 1.0;
}

LinuxDensity DensityOf(GtkWidget* widget) {
  LinuxDensity density;
  density.windowScale = std::max(1, gtk_widget_get_scale_factor(widget));
  gint xftDpi = -1;
  g_object_get(gtk_widget_get_settings(widget), "gtk-xft-dpi", &xftDpi, nullptr);
  density.units.factor = UnitsPerLogicalPixel(xftDpi, density.windowScale);
  return density;
}
