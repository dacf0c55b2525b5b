// What the UI Automation providers of one window share: the window and the core
// that describes it. The core is only ever called on the window's thread, while
// UI Automation calls providers on threads of its own. The link keeps the core's
// last description, made on the window's thread once after each burst of
// changes, and answers every thread from it; a thread that finds it out of date
// has the window's thread describe anew first, so no reader sees a node the page
// no longer shows. A reader's "press" is posted, so that a modal dialog it opens
// never blocks the reader.
#pragma once

#include <windows.h>

#include <atomic>
#include <mutex>

#include "platform/window_host.h"

class UiaWindowLink {
 public:
  // Posted to the window when changes wait to be told to readers.
  static constexpr UINT kEventsMessage = WM_APP + 5;

  UiaWindowLink(HWND window, WindowEvents& events) : window_(window), events_(&events) {}

  HWND Window() const { return window_; }
  bool Connected() const { return connected_; }
  // On the window's thread: no call reaches the core after this.
  void Disconnect();

  // On the window's thread: what the core describes changed.
  void MarkOutOfDate();
  // The nodes as the core describes them now, with logical bounds; false once
  // the window is gone.
  bool Describe(AccessibleTree& tree);
  // The node with that id; false when the page does not show it or the window is gone.
  bool Find(int id, AccessibleNode& node);
  // Logical client bounds as the screen's pixels, which readers want; the window
  // may have moved or changed density since the description.
  Rect ToScreen(const Rect& bounds) const;
  bool Minimized() const { return IsIconic(window_) != FALSE; }

  // Asks the core on the window's thread, later.
  void Invoke(int id);
  // Moves the focus and returns once it moved; false once the window is gone.
  bool Focus(int id);

  // Runs the window's side of the calls above; true for the link's own messages.
  bool HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

 private:
  bool OnWindowThread() const;
  // Has the description made anew if it is out of date; false once the window is gone.
  bool MakeCurrent();
  // On the window's thread.
  bool DescribeHere();

  HWND window_;
  // Read and written on the window's thread only.
  WindowEvents* events_;
  std::atomic<bool> connected_{true};
  std::mutex mutex_;
  AccessibleTree nodes_;
  bool current_ = false;
};
