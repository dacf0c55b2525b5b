// The main dialog's controls as readers find and press them: through the
// nodes the dialog describes and the presses it takes from them. A hidden
// control has no node, so it is neither shown, enabled nor placed; a reader's
// press waits behind the dialog's waits and reaches only a shown, enabled
// control. Shared by the unit tests, the backends' tests and the benchmarks.
#pragma once

#include <optional>
#include <utility>

#include "mainwnd/dialog_controls.h"
#include "mainwnd/nuvex_dlg.h"
#include "platform/accessible.h"

namespace probe {

// The control's node while it is shown; none while it is hidden.
inline std::optional<AccessibleNode> NodeOf(CNuvexDlg& dialog, DialogControl control) {
  for (AccessibleNode& node : dialog.DescribeAccessible())
    if (node.id == ReaderIdOf(control)) return std::move(node);
  return std::nullopt;
}

inline bool IsShown(CNuvexDlg& dialog, DialogControl control) { return NodeOf(dialog, control).has_value(); }

// Shown and pressable (readers see every control disabled behind a system dialog).
inline bool IsEnabled(CNuvexDlg& dialog, DialogControl control) {
  const std::optional<AccessibleNode> node = NodeOf(dialog, control);
  return node && node->enabled;
}

// The control's place in client coordinates; none while it is hidden.
inline std::optional<Rect> PlaceOf(CNuvexDlg& dialog, DialogControl control) {
  const std::optional<AccessibleNode> node = NodeOf(dialog, control);
  if (!node) return std::nullopt;
  return node->bounds;
}

// What a button shows: its name, or, where readers call it by its purpose, its description.
inline std::optional<WString> CaptionOf(CNuvexDlg& dialog, DialogControl control) {
  const std::optional<AccessibleNode> node = NodeOf(dialog, control);
  if (!node) return std::nullopt;
  return kDialogControls[static_cast<int>(control)].readerName != nullptr ? node->description : node->name;
}

struct Progress {
  int value = 0;
  int maximum = 0;
};

// The progress bar while the updating page shows it.
inline std::optional<Progress> ProgressOf(CNuvexDlg& dialog) {
  const std::optional<AccessibleNode> node = NodeOf(dialog, DialogControl::kProgress);
  if (!node) return std::nullopt;
  return Progress{node->value, node->maximum};
}

// A reader's press on the control.
inline void Press(CNuvexDlg& dialog, DialogControl control) { dialog.OnAccessibleInvoke(ReaderIdOf(control)); }

}  // namespace probe
