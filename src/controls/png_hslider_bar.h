// The skinned horizontal slider that shows the update's progress: a track filled
// up to a thumb at the value. The owner writes the value; the wheel only
// proposes a neighbouring value to the owner.
#pragma once

#include "controls/background_piece.h"
#include "controls/control.h"
#include "controls/scaled_copies.h"
#include "platform/picture.h"

constexpr int kSliderControlId = 10001;

class CPngHSliderBar : public Control {
 public:
  // Places the slider at its layout rectangle in the owner with its control id.
  void Create(const Rect& layout, int controlId = kSliderControlId);
  // Track pictures, each cropped to (0, 0, slider width, slider height).
  void SetTrackPictures(const Picture& track, const Picture& filled, const Picture& disabled);
  // A null picture leaves that thumb as it was; a given one is copied whole
  // (an empty one empties the thumb). The thumb's size is the normal thumb's.
  // The pressed thumb and the top flag come with the skin but change nothing:
  // a press shows no thumb of its own, and the thumb always sits on the top edge.
  void SetThumbPictures(const Picture* normal, const Picture* over, const Picture* disable);
  // The twins drawn at twice the density of the track pictures (cropped to twice
  // the slider's size) and of the thumbs a paint shows; frames that want such
  // pictures draw them instead.
  void SetHiResPictures(const Picture& track, const Picture& filled, const Picture& disabled,
                        const Picture& thumbNormal, const Picture& thumbOver, const Picture& thumbDisable);
  // The piece of the dialog's background under the layout rectangle.
  void SetBackground(const Picture& dialogBackground);
  // The piece of the dialog's background at `scale` (given whole) under the layout rectangle.
  void SetDeviceBackground(const Picture& deviceBackground, const DeviceScale& scale);

  int Pos() const { return value_; }
  // The owner's direct write: not limited to the range; the owner repaints.
  void SetPos(int value) { value_ = value; }
  int Minimum() const { return minimum_; }
  int Maximum() const { return maximum_; }
  // Repaints when a bound changes, then brings the value into the range.
  void SetRange(int minimum, int maximum);

  void Paint(Picture& frame, const DeviceScale& scale) override;
  void OnMouseMove(Point at, bool leftDown) override;
  void OnLeftDown(Point at, bool doubleClick) override;
  bool OnMouseWheel(Point at, int delta) override;
  void OnEnable(bool enabled) override;
  // It shows the progress and takes no keys.
  bool IsTabStop() const override { return false; }

 private:
  int controlId_ = kSliderControlId;
  Picture track_;
  Picture filledTrack_;
  Picture disabledTrack_;
  Picture thumbNormal_;
  Picture thumbOver_;
  Picture thumbDisable_;
  Picture track2x_;
  Picture filledTrack2x_;
  Picture disabledTrack2x_;
  Picture thumbNormal2x_;
  Picture thumbOver2x_;
  Picture thumbDisable2x_;
  int enabled_ = 1;
  int thumbWidth_ = 0;
  int thumbHeight_ = 0;
  Rect layout_;
  int value_ = 0;
  int minimum_ = 0;
  int maximum_ = 10;
  int hover_ = 0;
  BackgroundPiece background_;
  // The pictures at the frame's density; cleared whenever one of them changes.
  ScaledCopies scaled_;
};

// The slider's position arithmetic: trunc((span / (maximum - minimum)) * (value -
// minimum)) in single precision; 0 when the range is empty.
int SliderOffset(int span, int value, int minimum, int maximum);
