/*
 * Turns pointer, key, focus and capture events into the hover and pressed flags that ButtonLookOf
 * ranks into one look. A press takes focus and capture and sets tracking_; movement then updates
 * pressed_ until focus or capture is lost. Space needs its down and up in turn, and the command
 * goes out on the up.
 */
#include "controls/bitmap_btn.h"

#include "controls/control_layer.h"
#include "picture/bitmap_helpers.h"

ButtonLook ButtonLookOf(bool enabled, bool pressed, bool hovered) {
  if (!enabled) return ButtonLook::kDisabled;
  if (pressed) return ButtonLook::kPressed;
  if (hovered) return ButtonLook::kOver;
  return ButtonLook::kNormal;
}

void CBitmapBtn::SetPictures(const Picture& normal, const Picture& over, const Picture& down, const Picture& disable) {
  const Rect size{0, 0, Width(), Height()};
  CropBitmap(normal_, normal, size);
  CropBitmap(over_, over, size);
  CropBitmap(down_, down, size);
  CropBitmap(disable_, disable, size);
  scaled_.Clear();
  Invalidate();
}

void CBitmapBtn::SetHiResPictures(const Picture& normal, const Picture& over, const Picture& down,
                                  const Picture& disable) {
  // A 100 x 30 button keeps crops of 200 x 60.
  const Rect size{0, 0, 2 * Width(), 2 * Height()};
  CropBitmap(normal2x_, normal, size);
  CropBitmap(over2x_, over, size);
  CropBitmap(down2x_, down, size);
  CropBitmap(disable2x_, disable, size);
  scaled_.Clear();
  Invalidate();
}

// The hover rule.
void CBitmapBtn::OnMouseMove(Point at, bool leftDown) {
  PushButtonMove(at);
  // A drag that began elsewhere does not light the button up.
  if (leftDown && hover_ == 0) return;
  FollowHover(hover_, at, leftDown);
}

void CBitmapBtn::OnMouseLeave() {
  hover_ = 0;
  Invalidate();
}

void CBitmapBtn::OnKillFocus() {
  spaceDown_ = false;
  if (tracking_) ReleaseOwnCapture();
  tracking_ = false;
  pressed_ = false;
  hover_ = 0;
  Invalidate();
}

void CBitmapBtn::OnCaptureChanged() {
  if (hover_ == 1) {
    ReleaseOwnCapture();
    Invalidate();
  }
  if (tracking_) {
    tracking_ = false;
    pressed_ = false;
    Invalidate();
  }
}

void CBitmapBtn::OnSpaceDown() {
  spaceDown_ = true;
  if (!pressed_) {
    pressed_ = true;
    Invalidate();
  }
}

void CBitmapBtn::OnSpaceUp() {
  // Losing the focus clears spaceDown_, so a release after that sends no command.
  if (!spaceDown_) return;
  spaceDown_ = false;
  tracking_ = false;
  pressed_ = false;
  Invalidate();
  // Sent last, because the owner runs inside this call and should find the button already
  // released.
  if (Layer() != nullptr) Layer()->SendCommand(*this);
}

void CBitmapBtn::PushButtonPress() {
  ControlLayer* layer = Layer();
  if (layer == nullptr) return;
  // The old focus holder's OnKillFocus and the owner's OnFocusChanged run in here, before this
  // button captures or tracks.
  layer->SetFocus(this);
  layer->SetCapture(*this);
  tracking_ = true;
  if (!pressed_) {
    pressed_ = true;
    Invalidate();
  }
}

// While a press is followed, the pushed look shows exactly while the pointer is over the button.
void CBitmapBtn::PushButtonMove(Point at) {
  if (!tracking_ || Layer() == nullptr || Layer()->Capture() != this) return;
  const bool inside = Rect{0, 0, Width(), Height()}.Contains(at);
  if (inside == pressed_) return;
  pressed_ = inside;
  Invalidate();
}

void CBitmapBtn::ReleaseOwnCapture() {
  if (Layer() != nullptr && Layer()->Capture() == this) Layer()->ReleaseCapture();
}
