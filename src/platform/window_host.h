// The top-level window as the core sees it. The backend owns the only OS window;
// every control inside it is a core object. Every coordinate the core sees is a
// logical one (96 per inch); the backend maps input, sizes and repaint areas to
// the screen's density and hands the paint a frame of device pixels. Input, timers, paint requests and
// device notices are pushed into WindowEvents on the UI thread.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/accessible.h"
#include "platform/device_scale.h"
#include "platform/geometry.h"
#include "platform/picture.h"
#include "platform/wtext.h"

enum class MouseButton { kLeft, kRight, kMiddle };
enum class Key { kEscape, kReturn, kSpace, kTab, kF1, kF4, kOther };
enum class KeyAction { kDown, kUp, kChar };

struct Modifiers {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
  bool Any() const { return shift || ctrl || alt; }
};

struct KeyEvent {
  KeyAction action = KeyAction::kDown;
  Key key = Key::kOther;
  Modifiers modifiers;
};

enum class MessageIcon { kError, kInformation };

struct FileDialogOptions {
  WString filterDescription;  // "ef File(*.ef)"
  WString filterPattern;      // "*.ef"
  WString defaultExtension;   // ".ef"
  WString initialName;        // "*.ef"
  WString initialFolder;
};

class WindowEvents {
 public:
  virtual ~WindowEvents() = default;
  // The window exists but is not shown yet.
  virtual void OnCreate() = 0;
  virtual void OnInitDialog() = 0;
  // Compose the client area into the frame, whose pixels are device pixels at
  // `scale`; only `dirty` (in client coordinates) has to be right.
  virtual void OnPaint(Picture& frame, const Rect& dirty, const DeviceScale& scale) = 0;
  virtual void OnMouseDown(Point client, MouseButton button, bool doubleClick) = 0;
  virtual void OnMouseUp(Point client, MouseButton button) = 0;
  virtual void OnMouseMove(Point client, bool leftDown) = 0;
  // The pointer left the window and nothing holds the capture.
  virtual void OnMouseLeave() = 0;
  virtual void OnMouseWheel(Point client, int delta) = 0;
  virtual void OnKey(const KeyEvent& key) = 0;
  virtual void OnTimer(unsigned id) = 0;
  virtual void OnDeviceChange() = 0;
  // The system's close command (taskbar menu, Alt+F4).
  virtual void OnClose() = 0;
  virtual void OnActivate(bool active) = 0;
  // Another window took the pointer capture (a message box, the file dialog).
  virtual void OnCaptureLost() = 0;
  // Windows message 4000; no sender exists on Linux.
  virtual void OnRestoreRequest() = 0;
  // The session ends (log-off, shutdown) although the program asked it to wait;
  // the process may be ended at any moment once this returns.
  virtual void OnSessionEnding() = 0;

  // Assistive technology. A window without content describes no nodes.
  virtual AccessibleTree DescribeAccessible() { return {}; }
  // The reader's "press" on a button node: the same as Space on the focused control.
  virtual void OnAccessibleInvoke(int /*id*/) {}
  // The reader moves the keyboard focus to a focusable node.
  virtual void OnAccessibleFocus(int /*id*/) {}
  // A reader asked for the window's content for the first time: what was
  // announced before (start-up's page) reached no one, and the page is told now.
  virtual void OnReaderArrived() {}
};

// Threads: every call but Post comes from the UI thread only.
class WindowHost {
 public:
  virtual ~WindowHost() = default;
  // Creates the borderless window of that client size, calls OnCreate and
  // OnInitDialog, shows it and runs the loop until EndModal; returns its result.
  virtual int RunModal(WindowEvents& events, int width, int height) = 0;
  virtual void EndModal(int result) = 0;

  virtual void SetCaption(const WString& caption) = 0;
  // The program's icon (resource 220 on Windows) as window, taskbar and drag icon.
  virtual void ApplyProgramIcon() = 0;
  // Lets the taskbar button minimise the window and offer its window menu.
  virtual void EnableTaskbarControls() = 0;
  virtual void MoveWindow(const Rect& screenRect) = 0;
  virtual void CenterOnScreen() = 0;
  virtual Rect ClientRect() = 0;

  virtual void Invalidate(const Rect& rect) = 0;
  virtual void InvalidateAll() = 0;

  virtual void SetTimer(unsigned id, unsigned periodMs) = 0;
  virtual void KillTimer(unsigned id) = 0;
  // Runs the task on the UI thread later. Any thread, several at once: a device
  // poll's worker hands its result back through it.
  virtual void Post(std::function<void()> task) = 0;

  virtual void Minimize() = 0;
  virtual void Restore() = 0;
  virtual bool IsMinimized() = 0;
  // Whether this program owns the active window.
  virtual bool IsActive() = 0;
  // Starts a system move as a press on a caption would.
  virtual void BeginSystemMove() = 0;
  virtual void CapturePointer(bool capture) = 0;

  // Modal, owned by the main window; returns when the user closes it.
  virtual void ShowMessage(const WString& text, const WString& caption, MessageIcon icon) = 0;
  // Modal open dialog; "" when cancelled.
  virtual WString OpenFileDialog(const FileDialogOptions& options) = 0;

  // Tells assistive technology that the described content changed; the backend
  // asks WindowEvents::DescribeAccessible again when a reader wants it.
  virtual void NotifyAccessible(AccessibleChange change, int id) = 0;
  // Readers speak `text` now, politely, without moving the focus: a new page, a
  // device found or lost, the progress, the result.
  virtual void Announce(const WString& text) = 0;
  // Whether a reader has asked for the window's content. Until one has, nothing
  // needs composing for readers: the first that asks brings OnReaderArrived.
  virtual bool ReadersListening() const = 0;
  // The window's name for readers: the title the page draws, where the window's
  // caption is the program's fixed name.
  virtual void SetAccessibleName(const WString& name) = 0;
};
