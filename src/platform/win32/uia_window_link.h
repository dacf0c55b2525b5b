// What the UI Automation providers of one window share: the window and the core
// that describes it. UI Automation calls providers on threads of its own, while
// the core is only ever called on the window's thread: a call from elsewhere is
// carried over with a message to the window and waited for, except the reader's
// "press", which is posted so that a modal dialog it opens never blocks the reader.
#pragma once

#include <windows.h>

#include <atomic>

#include "platform/window_host.h"

class UiaWindowLink {
 public:
  UiaWindowLink(HWND window, WindowEvents& events) : window_(window), events_(&events) {}

  HWND Window() const { return window_; }
  bool Connected() const { return connected_; }
  // On the window's thread: no call reaches the core after this.
  void Disconnect();

  // The nodes as the core describes them now, with bounds in screen pixels;
  // false once the window is gone.
  bool Describe(AccessibleTree& tree);
  // Asks the core on the window's thread, later.
  void Invoke(int id);
  // Moves the focus and returns once it moved; false once the window is gone.
  bool Focus(int id);

  // Runs the window's side of the calls above; true for the link's own messages.
  bool HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

 private:
  bool OnWindowThread() const;
  AccessibleTree DescribeHere();

  HWND window_;
  // Read and written on the window's thread only.
  WindowEvents* events_;
  std::atomic<bool> connected_{true};
};
