#include "mainwnd/dialog_control_set.h"

static_assert(static_cast<size_t>(DialogControl::kProgress) == std::size(kDialogControls) - 1,
              "the progress bar is the table's last row");

Control& DialogControlSet::Of(DialogControl control) {
  if (control == DialogControl::kProgress) return progressBar_;
  return buttons_[static_cast<size_t>(control)];
}

const Control& DialogControlSet::Of(DialogControl control) const {
  return const_cast<DialogControlSet*>(this)->Of(control);
}

CPngListBtn* DialogControlSet::Button(DialogControl control) {
  if (control == DialogControl::kProgress) return nullptr;
  return &buttons_[static_cast<size_t>(control)];
}

int DialogControlSet::ReaderId(const Control* control) const {
  for (const ControlSpec& spec : kDialogControls)
    if (control != nullptr && &Of(spec.control) == control) return ReaderIdOf(spec.control);
  return 0;
}

Control* DialogControlSet::ShownByReaderId(int id) {
  if (id < 1 || id > static_cast<int>(std::size(kDialogControls))) return nullptr;
  Control& control = Of(kDialogControls[static_cast<size_t>(id - 1)].control);
  return control.IsVisible() ? &control : nullptr;
}
