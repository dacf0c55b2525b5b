// Where the keyboard focus lands as pages, devices and system dialogs come and
// go, so that it never goes to nowhere and readers always have a place to read
// from: after a page change on the page's main button, else on its first
// control that can take it, else parked on Minimize, which gives way to Next
// once a device is found; a focused control that goes away under the owner (a
// device unplugged disables Next) hands the focus on in the same way. Behind a
// system dialog nothing can be pressed or focused.
#pragma once

#include <functional>

#include "controls/control.h"
#include "controls/control_layer.h"
#include "mainwnd/dialog_control_set.h"
#include "platform/window_host.h"

class PageFocus {
 public:
  PageFocus(WindowHost& window, ControlLayer& controls, DialogControlSet& controlSet)
      : window_(window), controls_(controls), controlSet_(controlSet) {}

  // `show` shows and hides the page's controls; the focus lands once they all
  // are, on `mainButton` (nullptr: a page whose main button is none) if it can take it.
  void ShowPage(Control* mainButton, const std::function<void()>& show);
  // A device was found: `next` takes the focus, unless the owner has moved it
  // to another control.
  void OfferToNext(Control& next);
  // The control layer's report of a focus move.
  void OnFocusChanged(Control* focus);
  // The window's activation reaching the controls.
  void OnActivate(bool active);

  // Shows a system dialog (the file dialog, a message box); while it is open
  // readers see every control disabled and can press nothing behind it. After
  // it, readers are told where the focus is.
  void WithSystemDialog(const std::function<void()>& show);
  bool BehindSystemDialog() const { return systemDialogsOpen_ > 0; }

 private:
  void Land();
  void TellReaders(Control* focus);

  WindowHost& window_;
  ControlLayer& controls_;
  DialogControlSet& controlSet_;
  Control* mainButton_ = nullptr;
  // Where Land put the focus for want of a page control.
  Control* parked_ = nullptr;
  // Set while a page's controls are shown and hidden.
  bool showingPage_ = false;
  int systemDialogsOpen_ = 0;
  // Set while the window loses activation: the focus leaves the controls
  // without the owner moving it, and readers follow the window instead.
  bool losingActivation_ = false;
};
