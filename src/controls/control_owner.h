// What the controls tell the window that owns them. The ControlLayer delivers
// commands synchronously and the two posted messages through WindowHost::Post,
// so those run after the event that caused them has returned.
#pragma once

class Control;

class ControlOwner {
 public:
  virtual ~ControlOwner() = default;
  // A button's click (command code 0, control id 0); `sender` identifies the
  // button. Handled before the press goes on.
  virtual void OnButtonCommand(Control& sender) = 0;
  // A button's vertical scroll request from the wheel: kScrollLineUp or kScrollLineDown.
  virtual void OnButtonVScroll(int code) = 0;
  // The slider's proposed value from the wheel and its control id.
  virtual void OnSliderPosition(int proposed, int senderId) = 0;
};

constexpr int kScrollLineUp = 0;
constexpr int kScrollLineDown = 1;
