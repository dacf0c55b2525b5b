// A control's pictures at the frame's density. A control keeps its pictures in
// logical pixels; at another density each is scaled once with the bilinear
// filter and the copy kept until the control's pictures or the size change.
#pragma once

#include <cstddef>  // picture.h uses size_t without including it
#include <deque>

#include "platform/device_scale.h"
#include "platform/picture.h"

class ScaledCopies {
 public:
  // `source` drawn at width x height of a frame at `scale`: `source` itself at
  // the unit scale, at its own size or when empty, else its scaled copy.
  const Picture& Get(const Picture& source, const DeviceScale& scale, int width, int height);
  // The same for a picture with a twin drawn at twice the density: the twin
  // where the scale wants it and one is set, else the picture.
  const Picture& Get(const Picture& source, const Picture& twin, const DeviceScale& scale, int width, int height) {
    return Get(scale.WantsHiRes() && !twin.IsEmpty() ? twin : source, scale, width, height);
  }
  // Forgets every copy; called whenever a picture the copies came from changes.
  void Clear() { copies_.clear(); }

 private:
  struct Copy {
    const Picture* source;
    int width;
    int height;
    Picture scaled;
  };
  // A deque keeps earlier copies in place while new ones are added.
  std::deque<Copy> copies_;
};
