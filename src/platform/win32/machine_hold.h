#pragma once

#include <windows.h>

#include <atomic>
#include <mutex>
#include <string>

#include "platform/machine_hold.h"

class Win32WindowHost;

// The execution state of the holding thread keeps the system from sleeping; the
// window keeps the session from ending: it refuses the end of the session and
// sleep when the system asks, and shows why where Windows lists the programs
// that hold up a shutdown. The reason is made and destroyed on the window's
// thread, which alone may do it. Once the window is gone only the execution
// state is held: a program without a window cannot refuse a shutdown.
class Win32MachineHold : public MachineHold {
 public:
  // The window asks this hold from now on, until it is destroyed.
  explicit Win32MachineHold(Win32WindowHost& window);
  ~Win32MachineHold() override;
  Win32MachineHold(const Win32MachineHold&) = delete;
  Win32MachineHold& operator=(const Win32MachineHold&) = delete;

  // `who` is not shown: Windows names the program itself, from its window.
  HoldResult Begin(const WString& who, const WString& why) override;
  void End() override;
  // Whether a hold is taken; asked by the window procedure. Any thread.
  bool Holding() const { return holds_.load() > 0; }

 private:
  // On the window's thread: the shown reason follows the holds.
  void ShowReason();

  Win32WindowHost& window_;
  std::atomic<int> holds_{0};
  std::mutex mutex_;
  std::wstring reason_;  // the latest hold's
};
