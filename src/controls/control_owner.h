// What the controls tell the window that owns them. The ControlLayer delivers
// commands and changes synchronously and the slider's proposal through
// WindowHost::Post, so that runs after the event that caused it has returned.
#pragma once

class Control;

class ControlOwner {
 public:
  virtual ~ControlOwner() = default;
  // A button's click (command code 0, control id 0); `sender` identifies the
  // button. Handled before the press goes on.
  virtual void OnButtonCommand(Control& sender) = 0;
  // The slider's proposed value from the wheel and its control id.
  virtual void OnSliderPosition(int proposed, int senderId) = 0;
  // For assistive technology: the keyboard focus moved (null: to no control),
  // and a control was shown or hidden, enabled or disabled, or given another caption.
  virtual void OnFocusChanged(Control* /*focus*/) {}
  virtual void OnControlChanged(Control& /*control*/) {}
};
