// The skinned horizontal slider that shows the update's progress.
#pragma once

#include "controls/control.h"

class CPngHSliderBar : public Control {
 public:
  int Pos() const { return value_; }
  // The owner's direct write: not limited to the range.
  void SetPos(int value) { value_ = value; }
  int Minimum() const { return minimum_; }
  int Maximum() const { return maximum_; }
  void SetRange(int minimum, int maximum) {
    minimum_ = minimum;
    maximum_ = maximum;
    if (value_ < minimum_) value_ = minimum_;
    if (value_ > maximum_) value_ = maximum_;
  }

 private:
  int value_ = 0;
  int minimum_ = 0;
  int maximum_ = 10;
};
