// The dialog's controls by the rows of their table: each row's control, and the
// reader node that stands for it.
#include "mainwnd/dialog_control_set.h"

#include <gtest/gtest.h>

namespace {

TEST(DialogControlSet, EachRowHasItsOwnControlAndItsReaderNodeFollowsTheTable) {
  DialogControlSet set;
  for (size_t row = 0; row < std::size(kDialogControls); ++row) {
    const DialogControl control = kDialogControls[row].control;
    SCOPED_TRACE(row);
    const int id = set.ReaderId(&set.Of(control));
    EXPECT_EQ(id, static_cast<int>(row) + 1);
    EXPECT_EQ(set.Button(control) == nullptr, control == DialogControl::kProgress);
    if (set.Button(control) != nullptr) {
      EXPECT_EQ(set.Button(control), &set.Of(control));
    }
    // Only a shown control stands for its node.
    set.Of(control).ShowWindow(false);
    EXPECT_EQ(set.ShownByReaderId(id), nullptr);
    set.Of(control).ShowWindow(true);
    EXPECT_EQ(set.ShownByReaderId(id), &set.Of(control));
  }
  EXPECT_EQ(&set.Of(DialogControl::kProgress), &set.ProgressBar());
}

TEST(DialogControlSet, NoControlAndForeignControlsHaveNoNode) {
  DialogControlSet set;
  CPngListBtn foreign;
  EXPECT_EQ(set.ReaderId(nullptr), 0);
  EXPECT_EQ(set.ReaderId(&foreign), 0);
  for (const int id : {-1, 0, static_cast<int>(std::size(kDialogControls)) + 1}) {
    EXPECT_EQ(set.ShownByReaderId(id), nullptr) << id;
  }
}

}  // namespace
