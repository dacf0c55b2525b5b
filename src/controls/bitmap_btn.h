// The skinned push button's common part: four state pictures, the caption and
// its look, the hover flag kept from pointer movement, and the push-button
// behaviour a platform button would give (pressed state, capture while pressed,
// Space activation). CPngListBtn paints it and handles the press.
#pragma once

#include <cstdint>

#include "controls/control.h"
#include "controls/scaled_copies.h"
#include "platform/picture.h"
#include "platform/wtext.h"

// The look a button paints, by precedence: disabled, pressed, over, normal.
enum class ButtonLook { kDisabled, kPressed, kOver, kNormal };
ButtonLook ButtonLookOf(bool enabled, bool pressed, bool hovered);

class CBitmapBtn : public Control {
 public:
  // Each picture is cropped to (0, 0, button width, button height); an empty
  // picture (one that failed to load) leaves that state picture as it was.
  void SetPictures(const Picture& normal, const Picture& over, const Picture& down, const Picture& disable);
  // Their twins drawn at twice the density, each cropped to twice the button's
  // size; frames that want such pictures draw them instead.
  void SetHiResPictures(const Picture& normal, const Picture& over, const Picture& down, const Picture& disable);

  const WString& Caption() const { return caption_; }
  // Whether the button takes the pointer to be over it.
  bool Hovered() const { return hover_ != 0; }
  // The pushed look of a platform button.
  bool Pressed() const { return pressed_; }

  // The caption's look. The owner writes these and then repaints the button.
  int fontWeight = 500;
  int fontHeight = 15;
  uint32_t normalTextColor = 0xD0D0D0;
  uint32_t overTextColor = 0x000000;
  uint32_t disabledTextColor = 0x808080;
  uint32_t downTextColor = 0xFFFFFF;

  void OnMouseMove(Point at, bool leftDown) override;
  void OnMouseLeave() override;
  // The release is swallowed: it does not end the pressed state.
  void OnLeftUp(Point /*at*/) override {}
  void OnKillFocus() override;
  void OnCaptureChanged() override;
  void OnSpaceDown() override;
  void OnSpaceUp() override;

 protected:
  // The push-button part of a press: focus, capture, pressed state.
  void PushButtonPress();

  Picture normal_;
  Picture over_;
  Picture down_;
  Picture disable_;
  Picture normal2x_;
  Picture over2x_;
  Picture down2x_;
  Picture disable2x_;
  WString caption_;
  int textMargin_ = 0;
  // The pictures at the frame's density; cleared whenever one of them changes.
  ScaledCopies scaled_;

 private:
  void PushButtonMove(Point at);
  void ReleaseOwnCapture();

  int hover_ = 0;
  bool pressed_ = false;
  // A press is being followed through the capture.
  bool tracking_ = false;
  bool spaceDown_ = false;
};

// An intermediate button class with nothing of its own.
class CBitmapBtnEx : public CBitmapBtn {};
