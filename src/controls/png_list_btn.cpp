#include "controls/png_list_btn.h"

#include "controls/bitmap_helpers.h"
#include "controls/control_layer.h"
#include "controls/control_owner.h"

bool CPngListBtn::SetText(const WString& caption, int textMargin, int itemNumber) {
  if (caption == caption_ && textMargin == textMargin_ && itemNumber == itemNumber_) return false;
  caption_ = caption;
  textMargin_ = textMargin;
  itemNumber_ = itemNumber;
  Invalidate();
  if (Layer() != nullptr) Layer()->ControlChanged(*this);
  return true;
}

void CPngListBtn::SetBackground(const Picture& dialogBackground) {
  CropBitmap(background_, dialogBackground, WindowRect());
  Invalidate();
}

void CPngListBtn::SetIcons(const Picture& normal, const Picture& over, const Picture& down) {
  const Rect size{0, 0, normal.Width(), normal.Height()};
  CropBitmap(normalIcon_, normal, size);
  CropBitmap(overIcon_, over, size);
  CropBitmap(downIcon_, down, size);
  iconGap_ = 0;
  iconRect_ = size;
  Invalidate();
}

void CPngListBtn::Paint(Picture& frame) {
  const int w = Width();
  const int h = Height();
  Picture buffer = CreateDib32(w, h);
  if (buffer.IsEmpty()) return;
  const Rect whole{0, 0, w, h};
  CopyPicture(buffer, Point{0, 0}, background_, whole);

  const Picture* face = &normal_;
  uint32_t color = normalTextColor;
  const Picture* icon = &normalIcon_;
  switch (ButtonLookOf(IsEnabled(), Pressed(), Hovered())) {
    case ButtonLook::kDisabled:
      face = &disable_;
      color = disabledTextColor;
      break;
    case ButtonLook::kPressed:
      face = &down_;
      color = downTextColor;
      icon = &downIcon_;
      break;
    case ButtonLook::kOver:
      face = &over_;
      color = overTextColor;
      icon = &overIcon_;
      break;
    case ButtonLook::kNormal: break;
  }
  AlphaBlend(buffer, Point{0, 0}, *face, whole);

  if (!caption_.empty()) {
    if (captionText_.draw) captionText_.draw(buffer, whole, fontHeight, color, caption_);
    if (iconRect_.left > -1) {
      // Measured only to place the icon beside it: a measure loads the installed face.
      const int cx = captionText_.measure ? captionText_.measure(fontHeight, fontWeight, caption_) : 0;
      const int iw = iconRect_.Width();
      const int ih = iconRect_.Height();
      const Point at{(w - iw - cx) / 2 - 3, (h - ih) / 2};
      AlphaBlend(buffer, at, *icon, Rect{iconRect_.left, iconRect_.top, iconRect_.left + iw, iconRect_.top + ih});
    }
  }
  CopyPicture(frame, Point{WindowRect().left, WindowRect().top}, buffer, whole);
}

void CPngListBtn::OnLeftDown(Point /*at*/, bool doubleClick) {
  // The second press of a double click does nothing at all.
  if (doubleClick) return;
  Invalidate();
  if (Layer() != nullptr) Layer()->SendCommand(*this);
  PushButtonPress();
}

// The scroll request is posted; the wheel then goes on to the dialog.
bool CPngListBtn::OnMouseWheel(Point /*at*/, int delta) {
  if (Layer() != nullptr) Layer()->PostVScroll(delta > 0 ? kScrollLineUp : kScrollLineDown);
  return false;
}
