// The dialog's controls themselves, one per row of the controls' table, and the
// reader node each stands for: node 1, 2, ... in the table's order.
#pragma once

#include <array>

#include "controls/png_hslider_bar.h"
#include "controls/png_list_btn.h"
#include "mainwnd/dialog_controls.h"

class DialogControlSet {
 public:
  Control& Of(DialogControl control);
  const Control& Of(DialogControl control) const;
  // The row's button; nullptr for the progress bar.
  CPngListBtn* Button(DialogControl control);
  CPngHSliderBar& ProgressBar() { return progressBar_; }

  // The reader node of a control (0 for none, or for a control not in the set).
  int ReaderId(const Control* control) const;
  // The control of a reader node, while it is shown; nullptr otherwise.
  Control* ShownByReaderId(int id);

 private:
  // Every row but the progress bar's, by the row's place in the table.
  std::array<CPngListBtn, std::size(kDialogControls) - 1> buttons_;
  CPngHSliderBar progressBar_;
};
