/*
 * Maps a value in a range to a thumb offset and paints the track, the filled part and the thumb
 * from it. Paint composes everything in a buffer of device pixels and copies the result to the
 * frame once. Input does not change the value here: the wheel posts a proposal for the owner, and
 * a press merely captures and repaints. Positions are worked out in logical pixels before scaling,
 * so the denser pictures do not affect them.
 */
#include "controls/png_hslider_bar.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "controls/control_layer.h"
#include "picture/bitmap_helpers.h"

// The span is the track width less the thumb width. The fraction is cut off: span 50, range 0 to
// 100 and value 25 give 12.5, so 12.
int SliderOffset(int span, int value, int minimum, int maximum) {
  // Widened first, since the difference of two ints may not fit in an int.
  const int64_t range = int64_t{maximum} - minimum;
  // An empty range would divide by zero; the thumb stays at the left end.
  if (range == 0) return 0;
  const float step = static_cast<float>(span) / static_cast<float>(range);
  const float offset = std::trunc(step * static_cast<float>(int64_t{value} - minimum));
  // Far outside any picture; keeps the conversion to int defined.
  constexpr float kLimit = 1e9f;
  return static_cast<int>(std::max(-kLimit, std::min(offset, kLimit)));
}

void CPngHSliderBar::Create(const Rect& layout, int controlId) {
  layout_ = layout;
  controlId_ = controlId;
  MoveWindow(layout);
}

void CPngHSliderBar::SetTrackPictures(const Picture& track, const Picture& filled, const Picture& disabled) {
  const Rect size{0, 0, Width(), Height()};
  CropBitmap(track_, track, size);
  CropBitmap(filledTrack_, filled, size);
  CropBitmap(disabledTrack_, disabled, size);
  scaled_.Clear();
  Invalidate();
}

namespace {

void CopyWhole(Picture& destination, const Picture* source) {
  // Null keeps the current picture, while a given one replaces it whole, whatever its size.
  if (source == nullptr) return;
  destination = Picture();
  CropBitmap(destination, *source, Rect{0, 0, source->Width(), source->Height()});
}

}  // namespace

void CPngHSliderBar::SetThumbPictures(const Picture* normal, const Picture* over, const Picture* disable) {
  CopyWhole(thumbNormal_, normal);
  CopyWhole(thumbOver_, over);
  CopyWhole(thumbDisable_, disable);
  // The normal picture sets the thumb's logical size for every state; the other states are scaled
  // to it.
  thumbWidth_ = thumbNormal_.Width();
  thumbHeight_ = thumbNormal_.Height();
  scaled_.Clear();
  Invalidate();
}

void CPngHSliderBar::SetHiResPictures(const Picture& track, const Picture& filled, const Picture& disabled,
                                      const Picture& thumbNormal, const Picture& thumbOver,
                                      const Picture& thumbDisable) {
  const Rect size{0, 0, 2 * Width(), 2 * Height()};
  CropBitmap(track2x_, track, size);
  CropBitmap(filledTrack2x_, filled, size);
  CropBitmap(disabledTrack2x_, disabled, size);
  CopyWhole(thumbNormal2x_, &thumbNormal);
  CopyWhole(thumbOver2x_, &thumbOver);
  CopyWhole(thumbDisable2x_, &thumbDisable);
  scaled_.Clear();
  Invalidate();
}

void CPngHSliderBar::SetDeviceBackground(const Picture& deviceBackground, const DeviceScale& scale) {
  background_.SetDevice(deviceBackground, WindowRect(), scale);
}

void CPngHSliderBar::SetBackground(const Picture& dialogBackground) {
  background_.Set(dialogBackground, WindowRect());
  Invalidate();
}

void CPngHSliderBar::SetRange(int minimum, int maximum) {
  if (minimum != minimum_ || maximum != maximum_) Invalidate();
  minimum_ = minimum;
  maximum_ = maximum;
  // Narrowing the range pulls the value in without telling the owner: 80 becomes 50 when the range
  // becomes 0 to 50.
  if (value_ < minimum_) value_ = minimum_;
  if (value_ > maximum_) value_ = maximum_;
}

// Positions come from the logical arithmetic and are mapped to the device; each
// picture is drawn at its rectangle's device image.
void CPngHSliderBar::Paint(Picture& frame, const DeviceScale& scale) {
  const int w = Width();
  const Rect place = scale.ToDevice(WindowRect());
  const int dw = place.Width();
  const int dh = place.Height();
  Picture buffer = CreateDib32(dw, dh);
  // Without a buffer the frame keeps what it already shows.
  if (buffer.IsEmpty()) return;
  const Rect whole{0, 0, dw, dh};
  CopyPicture(buffer, Point{0, 0}, background_.At(scale, dw, dh), whole);
  if (enabled_ == 0) {
    AlphaBlend(buffer, Point{0, 0}, scaled_.Get(disabledTrack_, disabledTrack2x_, scale, dw, dh), whole);
  } else {
    // With a width of 220, a thumb of 20 and value 50 of 0 to 100, x is 200 * 0.5 = 100. At factor
    // 1 the plain track is drawn from 100 rightwards and the filled one up to 110, the thumb's
    // middle, so the thumb covers the joint.
    const int x = SliderOffset(w - thumbWidth_, value_, minimum_, maximum_);
    const int trackLeft = scale.ToDevice(x);
    AlphaBlend(buffer, Point{trackLeft, 0}, scaled_.Get(track_, track2x_, scale, dw, dh), Rect{trackLeft, 0, dw, dh});
    const int filled = scale.ToDevice(x + thumbWidth_ / 2);
    AlphaBlend(buffer, Point{0, 0}, scaled_.Get(filledTrack_, filledTrack2x_, scale, dw, dh), Rect{0, 0, filled, dh});
  }
  const int tx = SliderOffset(layout_.Width() - thumbWidth_, value_, minimum_, maximum_);
  // The thumb sits on the top edge.
  const int ty = 0;
  const Picture* thumb = &thumbNormal_;
  const Picture* thumb2x = &thumbNormal2x_;
  // Disabled outranks hover, so a hover flag left set does not show.
  if (enabled_ == 0) {
    thumb = &thumbDisable_;
    thumb2x = &thumbDisable2x_;
  } else if (hover_ == 1) {
    thumb = &thumbOver_;
    thumb2x = &thumbOver2x_;
  }
  const Rect thumbPlace = scale.ToDevice(Rect{tx, ty, tx + thumbWidth_, ty + thumbHeight_});
  AlphaBlend(buffer, Point{thumbPlace.left, thumbPlace.top},
             scaled_.Get(*thumb, *thumb2x, scale, thumbPlace.Width(), thumbPlace.Height()),
             Rect{0, 0, thumbPlace.Width(), thumbPlace.Height()});
  CopyPicture(frame, Point{place.left, place.top}, buffer, whole);
}

// The hover rule; every movement that gets past the first step repaints.
void CPngHSliderBar::OnMouseMove(Point at, bool leftDown) {
  // A drag that started outside the slider gets no hover and no repaint.
  if (leftDown && hover_ == 0) return;
  FollowHover(hover_, at, leftDown);
  Invalidate();
}

// The press shows and captures; it neither moves the value nor tells the owner.
void CPngHSliderBar::OnLeftDown(Point /*at*/, bool doubleClick) {
  if (doubleClick) return;
  Invalidate();
  if (Layer() != nullptr) Layer()->SetCapture(*this);
}

bool CPngHSliderBar::OnMouseWheel(Point /*at*/, int delta) {
  // One step per event, whatever the size of delta. The sum is 64 bits wide so that a value at the
  // limit of int cannot overflow.
  const int64_t next = int64_t{value_} + (delta > 0 ? 1 : -1);
  int proposed = static_cast<int>(
      std::max<int64_t>(std::numeric_limits<int>::min(), std::min<int64_t>(next, std::numeric_limits<int>::max())));
  if (proposed < minimum_) proposed = minimum_;
  if (proposed > maximum_) proposed = maximum_;
  // Posted even when the clamp leaves the value unchanged: at the maximum, a turn up proposes the
  // maximum again.
  if (Layer() != nullptr) Layer()->PostSliderPosition(proposed, controlId_);
  return true;
}

void CPngHSliderBar::OnEnable(bool enabled) {
  // Paint chooses the disabled pictures by this flag, so it must be set before the repaint.
  enabled_ = enabled ? 1 : 0;
  Invalidate();
}
