// The slider's companion tip window. It is made hidden with the slider and never
// shown, so here it is a core object without a window that only says so.
#pragma once

class CTipDlg {
 public:
  bool IsVisible() const { return false; }
};
