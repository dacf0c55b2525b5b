// Win32 window host: one borderless popup window whose client area shows the
// frames the core composes; window messages are translated into core events.
//
// Implements every WindowHost call. Message 4000 is OnRestoreRequest;
// WM_DEVICECHANGE, which device_notices.cpp registers the window for, is
// OnDeviceChange; WM_ENDSESSION is OnSessionEnding, and WM_QUERYENDSESSION is
// refused while a machine hold holds. Keys without Alt reach the core, and
// Return is then kept from the default handling, so it neither presses nor
// closes; keys with Alt do not, so Alt+F4 goes to the system, whose WM_CLOSE is
// OnClose. The mouse's left presses, double presses and releases, right presses
// and the wheel reach the core. UI Automation's first request for the window
// (uia_server.cpp) is OnReaderArrived.
// Lacks: the middle button and right releases.
#pragma once

#include <windows.h>

#include <deque>
#include <mutex>

#include "platform/win32/uia_server.h"
#include "platform/window_host.h"

class Win32MachineHold;

class Win32WindowHost : public WindowHost {
 public:
  explicit Win32WindowHost(HINSTANCE instance) : instance_(instance) {}

  int RunModal(WindowEvents& events, int width, int height) override;
  void EndModal(int result) override;
  void SetCaption(const WString& caption) override;
  void ApplyProgramIcon() override;
  void EnableTaskbarControls() override;
  void MoveWindow(const Rect& screenRect) override;
  void CenterOnScreen() override;
  Rect ClientRect() override;
  void Invalidate(const Rect& rect) override;
  void InvalidateAll() override;
  void SetTimer(unsigned id, unsigned periodMs) override;
  void KillTimer(unsigned id) override;
  void Post(std::function<void()> task) override;
  void Minimize() override;
  void Restore() override;
  bool IsMinimized() override;
  bool IsActive() override;
  void BeginSystemMove() override;
  void CapturePointer(bool capture) override;
  void ShowMessage(const WString& text, const WString& caption, MessageIcon icon) override;
  WString OpenFileDialog(const FileDialogOptions& options) override;
  void NotifyAccessible(AccessibleChange change, int id) override { uia_.Notify(change, id); }
  void Announce(const WString& text) override { uia_.Announce(text); }
  bool ReadersListening() const override { return uia_.Listening(); }
  void SetAccessibleName(const WString& name) override { uia_.SetName(name); }

  HWND Handle() const { return window_; }
  // Whether the window is made and not yet destroyed: only then do posted tasks
  // run, and can the window refuse the end of the session. Any thread.
  bool IsOpen();
  // The hold the window asks whether the session may end or the machine sleep.
  void SetMachineHold(const Win32MachineHold* hold) { machineHold_ = hold; }

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
  void Paint();
  // The logical client point of a mouse message's packed device point.
  Point PointOf(LPARAM lParam) const;
  void RunPostedTasks();
  // The dialog's keyboard rules, applied before a message is dispatched.
  bool PreTranslate(const MSG& message);

  HINSTANCE instance_;
  HWND window_ = nullptr;
  WindowEvents* events_ = nullptr;
  bool ended_ = false;
  int result_ = -1;
  bool trackingLeave_ = false;
  Picture frame_;
  // The monitor's density, and the client size in logical pixels.
  DeviceScale scale_;
  int width_ = 0;
  int height_ = 0;
  std::mutex postedMutex_;
  std::deque<std::function<void()>> posted_;
  // The window while it is open, which tasks are posted to; guarded by postedMutex_.
  HWND open_ = nullptr;
  const Win32MachineHold* machineHold_ = nullptr;
  UiaCoreEvents uiaEvents_;
  UiaServer uia_{uiaEvents_};
};
