#include "controls/png_list_btn.h"

#include "controls/control_layer.h"
#include "picture/bitmap_helpers.h"

bool CPngListBtn::SetText(const WString& caption, int textMargin, int itemNumber) {
  if (caption == caption_ && textMargin == textMargin_ && itemNumber == itemNumber_) return false;
  caption_ = caption;
  textMargin_ = textMargin;
  itemNumber_ = itemNumber;
  Invalidate();
  if (Layer() != nullptr) Layer()->ControlChanged(*this);
  return true;
}

void CPngListBtn::SetDeviceBackground(const Picture& deviceBackground, const DeviceScale& scale) {
  background_.SetDevice(deviceBackground, WindowRect(), scale);
}

void CPngListBtn::SetBackground(const Picture& dialogBackground) {
  background_.Set(dialogBackground, WindowRect());
  Invalidate();
}

void CPngListBtn::SetIcons(const Picture& normal, const Picture& over, const Picture& down) {
  const Rect size{0, 0, normal.Width(), normal.Height()};
  CropBitmap(normalIcon_, normal, size);
  CropBitmap(overIcon_, over, size);
  CropBitmap(downIcon_, down, size);
  iconRect_ = size;
  scaled_.Clear();
  Invalidate();
}

void CPngListBtn::SetHiResIcons(const Picture& normal, const Picture& over, const Picture& down) {
  const Rect size{0, 0, 2 * iconRect_.Width(), 2 * iconRect_.Height()};
  CropBitmap(normalIcon2x_, normal, size);
  CropBitmap(overIcon2x_, over, size);
  CropBitmap(downIcon2x_, down, size);
  scaled_.Clear();
  Invalidate();
}

// Composed in logical pixels and mapped to the device: each picture is drawn at
// its rectangle's device image, the caption laid out at the scaled size.
void CPngListBtn::Paint(Picture& frame, const DeviceScale& scale) {
  const int w = Width();
  const int h = Height();
  const Rect place = scale.ToDevice(WindowRect());
  const int dw = place.Width();
  const int dh = place.Height();
  Picture buffer = CreateDib32(dw, dh);
  if (buffer.IsEmpty()) return;
  const Rect whole{0, 0, dw, dh};
  CopyPicture(buffer, Point{0, 0}, background_.At(scale, dw, dh), whole);

  const Picture* face = &normal_;
  const Picture* face2x = &normal2x_;
  uint32_t color = normalTextColor;
  const Picture* icon = &normalIcon_;
  const Picture* icon2x = &normalIcon2x_;
  // The disabled look changes face and text colour but keeps the normal icon, as there is no
  // disabled one.
  switch (ButtonLookOf(IsEnabled(), Pressed(), Hovered())) {
    case ButtonLook::kDisabled:
      face = &disable_;
      face2x = &disable2x_;
      color = disabledTextColor;
      break;
    case ButtonLook::kPressed:
      face = &down_;
      face2x = &down2x_;
      color = downTextColor;
      icon = &downIcon_;
      icon2x = &downIcon2x_;
      break;
    case ButtonLook::kOver:
      face = &over_;
      face2x = &over2x_;
      color = overTextColor;
      icon = &overIcon_;
      icon2x = &overIcon2x_;
      break;
    case ButtonLook::kNormal: break;
  }
  AlphaBlend(buffer, Point{0, 0}, scaled_.Get(*face, *face2x, scale, dw, dh), whole);

  // The icon is placed by the caption's width, so with an empty caption neither is drawn.
  if (!caption_.empty()) {
    if (captionText_.draw)
      captionText_.draw(buffer, whole, static_cast<float>(fontHeight * scale.factor), color, caption_);
    if (iconRect_.left > -1) {
      // Measured only to place the icon beside it.
      const int cx = CaptionWidth();
      const int iw = iconRect_.Width();
      const int ih = iconRect_.Height();
      // Icon and caption are centred as one group, moved 3 logical pixels left: with w 200, iw 20
      // and cx 80, x is 100 / 2 - 3 = 47.
      const Point at{(w - iw - cx) / 2 - 3, (h - ih) / 2};
      // The icons are cropped to iconRect_, which starts at their origin.
      const Rect iconPlace = scale.ToDevice(Rect{at.x, at.y, at.x + iw, at.y + ih});
      AlphaBlend(buffer, Point{iconPlace.left, iconPlace.top},
                 scaled_.Get(*icon, *icon2x, scale, iconPlace.Width(), iconPlace.Height()),
                 Rect{0, 0, iconPlace.Width(), iconPlace.Height()});
    }
  }
  CopyPicture(frame, Point{place.left, place.top}, buffer, whole);
}

int CPngListBtn::CaptionWidth() {
  if (!captionText_.measure) return 0;
  // A width of -1 means nothing is measured yet; SetCaptionText returns to that state so that a
  // new measure function is asked again.
  if (measured_.width < 0 || measured_.caption != caption_ || measured_.height != fontHeight ||
      measured_.weight != fontWeight)
    measured_ = {caption_, fontHeight, fontWeight, captionText_.measure(fontHeight, fontWeight, caption_)};
  return measured_.width;
}

void CPngListBtn::OnLeftDown(Point /*at*/, bool doubleClick) {
  // The second press of a double click does nothing at all.
  if (doubleClick) return;
  Invalidate();
  if (Layer() != nullptr) Layer()->SendCommand(*this);
  PushButtonPress();
}
