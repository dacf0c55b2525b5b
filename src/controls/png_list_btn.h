// The skinned push buttons of the main dialog.
#pragma once

#include "controls/control.h"
#include "platform/wtext.h"

class CBitmapBtn : public Control {
 public:
  const WString& Caption() const { return caption_; }

 protected:
  WString caption_;
};

class CBitmapBtnEx : public CBitmapBtn {};

class CPngListBtn : public CBitmapBtnEx {
 public:
  // Stores and reports a change; the caller repaints only when something changed.
  bool SetText(const WString& caption, int textMargin, int itemNumber) {
    if (caption == caption_ && textMargin == textMargin_ && itemNumber == itemNumber_) return false;
    caption_ = caption;
    textMargin_ = textMargin;
    itemNumber_ = itemNumber;
    return true;
  }

 private:
  int textMargin_ = 0;
  int itemNumber_ = -1;
};
