// The skinned button of the main dialog: paints background piece, state face,
// caption and icon in one off-screen pass; sends its command the moment it is
// pressed; ignores double presses.
#pragma once

#include <utility>

#include "controls/background_piece.h"
#include "controls/bitmap_btn.h"
#include "controls/caption_text.h"
#include "platform/picture.h"
#include "platform/wtext.h"

class CPngListBtn : public CBitmapBtnEx {
 public:
  // Stores the three values and repaints when any of them changed; returns whether one did.
  bool SetText(const WString& caption, int textMargin, int itemNumber);
  // The piece of the dialog's background under the button's rectangle.
  void SetBackground(const Picture& dialogBackground);
  // The piece of the dialog's background at `scale` (given whole) under the rectangle.
  void SetDeviceBackground(const Picture& deviceBackground, const DeviceScale& scale);
  // The icon's size is the normal icon's; each icon is cropped to it.
  void SetIcons(const Picture& normal, const Picture& over, const Picture& down);
  // Their twins drawn at twice the density, cropped to twice the icon's size; set after SetIcons.
  void SetHiResIcons(const Picture& normal, const Picture& over, const Picture& down);
  void SetCaptionText(CaptionText captionText) {
    captionText_ = std::move(captionText);
    measured_ = MeasuredCaption();
  }

  void Paint(Picture& frame, const DeviceScale& scale) override;
  void OnLeftDown(Point at, bool doubleClick) override;

 private:
  int itemNumber_ = -1;
  BackgroundPiece background_;
  Picture normalIcon_;
  Picture overIcon_;
  Picture downIcon_;
  Picture normalIcon2x_;
  Picture overIcon2x_;
  Picture downIcon2x_;
  // The button has an icon exactly when left > -1.
  Rect iconRect_{-1, 0, 0, 0};
  CaptionText captionText_;
  // The caption's width, kept for what it was measured with: a measure loads
  // the installed face, and the caption rarely changes between paints.
  struct MeasuredCaption {
    WString caption;
    int height = 0;
    int weight = 0;
    int width = -1;
  };
  MeasuredCaption measured_;
  int CaptionWidth();
};
