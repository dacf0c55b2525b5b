// How the core's logical pixels reach a GTK window: GTK's units per logical pixel
// (above 1 where the desktop asks for larger text than its window scale gives)
// and the window's scale factor, the device pixels per GTK unit.
#pragma once

#include <gtk/gtk.h>

#include "platform/device_scale.h"
#include "platform/geometry.h"

struct LinuxDensity {
  DeviceScale units;
  int windowScale = 1;

  // The density of the frames the core composes.
  DeviceScale Frame() const { return DeviceScale{units.factor * windowScale}; }
  // The logical point under a point in GTK units.
  Point ToLogical(gdouble x, gdouble y) const;
  // The GTK units covering a logical rectangle's frame pixels.
  Rect UnitsCovering(const Rect& logical) const;
};

// GTK's units per logical pixel from the desktop's font resolution (gtk-xft-dpi,
// 1024ths of a dot per inch), which GDK reports multiplied by the window scale:
// 96 DPI per window scale step is one unit per logical pixel. A resolution the
// desktop does not set, or one below that, gives 1.
double UnitsPerLogicalPixel(int xftDpi, int windowScale);

// The density of `widget`'s window now.
LinuxDensity DensityOf(GtkWidget* widget);
