#include "platform/win32/window.h"

#include <commdlg.h>

#include "platform/win32/density.h"
#include "platform/win32/machine_hold.h"
#include "platform/win32/wide.h"

namespace {

constexpr wchar_t kWindowClass[] = L"HT40QUpdaterWindow";
constexpr UINT kRunPostedMessage = WM_APP + 1;
// Restores the window from wherever it is sent.
constexpr UINT kRestoreMessage = 4000;
constexpr int kProgramIcon = 220;

// The high bit of GetKeyState means the key is down, as of the message being handled rather than
// this very instant.
Modifiers CurrentModifiers() {
  Modifiers modifiers;
  modifiers.shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
  modifiers.ctrl = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
  modifiers.alt = (GetKeyState(VK_MENU) & 0x8000) != 0;
  return modifiers;
}

Key KeyOf(WPARAM virtualKey) {
  switch (virtualKey) {
    case VK_ESCAPE: return Key::kEscape;
    case VK_RETURN: return Key::kReturn;
    case VK_SPACE: return Key::kSpace;
    case VK_TAB: return Key::kTab;
    case VK_F1: return Key::kF1;
    case VK_F4: return Key::kF4;
    default: return Key::kOther;
  }
}

// Signed client coordinates packed into a message's second value.
int LowSigned(LPARAM value) { return static_cast<short>(LOWORD(value)); }
// The cast to short keeps the sign: 0xFFF6 reads as -10, not 65526, as happens when a captured
// pointer is above the window.
int HighSigned(LPARAM value) { return static_cast<short>(HIWORD(value)); }

}  // namespace

Point Win32WindowHost::PointOf(LPARAM lParam) const {
  return scale_.ToLogical(Point{LowSigned(lParam), HighSigned(lParam)});
}

// Blocks until EndModal and returns its result, or -1 if the window cannot be made or the loop
// ends without one.
int Win32WindowHost::RunModal(WindowEvents& events, int width, int height) {
  events_ = &events;
  ended_ = false;
  result_ = -1;

  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  // Without this style Windows sends no double-click messages.
  windowClass.style = CS_DBLCLKS;
  windowClass.lpfnWndProc = WindowProc;
  windowClass.hInstance = instance_;
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.lpszClassName = kWindowClass;
  // The result is ignored: on a second run the class is already registered and still serves.
  RegisterClassExW(&windowClass);

  // A popup without caption or border: the skin draws everything.
  window_ = CreateWindowExW(WS_EX_APPWINDOW, kWindowClass, L"", WS_POPUP | WS_CLIPCHILDREN, CW_USEDEFAULT,
                            CW_USEDEFAULT, width, height, nullptr, nullptr, instance_, this);
  if (window_ == nullptr) {
    events_ = nullptr;
    return -1;
  }
  // Sized again at the density of the monitor the window came up on.
  scale_ = WindowScale(window_);
  // The logical size is kept so that the pixel size can be worked out anew when the density
  // changes.
  width_ = width;
  height_ = height;
  SetWindowPos(window_, nullptr, 0, 0, scale_.ToDevice(width), scale_.ToDevice(height),
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  uia_.Attach(window_, events);
  {
    // Tasks posted before the window was made run now that it can take them.
    std::lock_guard<std::mutex> lock(postedMutex_);
    // Setting open_ and checking the queue under one lock leaves no gap: a task is either found
    // here or its Post sees the open window. One message is enough, as RunPostedTasks empties the
    // queue.
    open_ = window_;
    if (!posted_.empty()) PostMessageW(open_, kRunPostedMessage, 0, 0);
  }
  events.OnCreate();
  events.OnInitDialog();
  // Either handler above may already have called EndModal; the window is then never shown.
  if (!ended_) {
    ShowWindow(window_, SW_SHOW);
    UpdateWindow(window_);
  }
  MSG message;
  // GetMessageW returns 0 for WM_QUIT and -1 on an error; both end the loop.
  while (!ended_ && GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (PreTranslate(message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  // The providers go while the window still exists. With events_ null, the messages DestroyWindow
  // causes get the default handling.
  uia_.Detach();
  events_ = nullptr;
  {
    std::lock_guard<std::mutex> lock(postedMutex_);
    // Cleared before the window is destroyed, so no worker posts to a dead handle. Tasks posted
    // from now on wait in the queue for the next RunModal.
    open_ = nullptr;
  }
  DestroyWindow(window_);
  window_ = nullptr;
  return result_;
}

// Sees keys before they are dispatched; returning true swallows the message. Keys pressed with Alt
// arrive as WM_SYSKEYDOWN and pass through.
bool Win32WindowHost::PreTranslate(const MSG& message) {
  if (message.hwnd != window_ || events_ == nullptr) return false;
  switch (message.message) {
    case WM_KEYDOWN:
    case WM_KEYUP:
      events_->OnKey({message.message == WM_KEYDOWN ? KeyAction::kDown : KeyAction::kUp, KeyOf(message.wParam),
                      CurrentModifiers()});
      // Return never reaches the default handling, so it can neither press nor close.
      return message.wParam == VK_RETURN;
    // Ctrl+M also produces this character, without any press of Return.
    case WM_CHAR: return message.wParam == '\r';
    default: return false;
  }
}

void Win32WindowHost::EndModal(int result) {
  result_ = result;
  ended_ = true;
  // An empty message that wakes GetMessageW; otherwise the loop might not look at ended_ until
  // something else arrived.
  if (window_ != nullptr) PostMessageW(window_, WM_NULL, 0, 0);
}

void Win32WindowHost::SetCaption(const WString& caption) { SetWindowTextW(window_, ToWide(caption).c_str()); }

void Win32WindowHost::ApplyProgramIcon() {
  HICON icon = LoadIconW(instance_, MAKEINTRESOURCEW(kProgramIcon));
  if (icon == nullptr) return;
  SendMessageW(window_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
  SendMessageW(window_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
}

void Win32WindowHost::EnableTaskbarControls() {
  // The minimise box lets the taskbar button minimise the window; the system
  // menu bit gives the button its window menu with minimise and close.
  const LONG_PTR style = GetWindowLongPtrW(window_, GWL_STYLE);
  SetWindowLongPtrW(window_, GWL_STYLE, style | WS_MINIMIZEBOX | WS_SYSMENU | 0x00000020);
}

// The place is a screen position; the size is logical and grows with the monitor's density.
void Win32WindowHost::MoveWindow(const Rect& screenRect) {
  width_ = screenRect.Width();
  height_ = screenRect.Height();
  ::MoveWindow(window_, screenRect.left, screenRect.top, scale_.ToDevice(width_), scale_.ToDevice(height_), TRUE);
}

void Win32WindowHost::CenterOnScreen() {
  RECT bounds;
  GetWindowRect(window_, &bounds);
  RECT work;
  // The work area is the primary monitor without its taskbar. In one of 1920 by 1040 at the
  // origin, a window of 600 by 400 goes to 660, 320.
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  const int width = bounds.right - bounds.left;
  const int height = bounds.bottom - bounds.top;
  SetWindowPos(window_, nullptr, work.left + (work.right - work.left - width) / 2,
               work.top + (work.bottom - work.top - height) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

Rect Win32WindowHost::ClientRect() {
  RECT client{};
  GetClientRect(window_, &client);
  return scale_.ToLogicalCovering(Rect{client.left, client.top, client.right, client.bottom});
}

void Win32WindowHost::Invalidate(const Rect& rect) {
  const Rect device = scale_.ToDevice(rect);
  const RECT area{device.left, device.top, device.right, device.bottom};
  // No background erase is asked for, since Paint covers the area itself.
  InvalidateRect(window_, &area, FALSE);
}

void Win32WindowHost::InvalidateAll() { InvalidateRect(window_, nullptr, FALSE); }

void Win32WindowHost::SetTimer(unsigned id, unsigned periodMs) { ::SetTimer(window_, id, periodMs, nullptr); }

void Win32WindowHost::KillTimer(unsigned id) { ::KillTimer(window_, id); }

void Win32WindowHost::Post(std::function<void()> task) {
  // Never into a window that is not there: a message to no window would land in
  // the queue of the posting thread, a worker's, where no one reads it.
  std::lock_guard<std::mutex> lock(postedMutex_);
  // Queued even when no window is open; RunModal wakes the queue once there is one.
  posted_.push_back(std::move(task));
  if (open_ != nullptr) PostMessageW(open_, kRunPostedMessage, 0, 0);
}

bool Win32WindowHost::IsOpen() {
  std::lock_guard<std::mutex> lock(postedMutex_);
  return open_ != nullptr;
}

// Runs tasks in the order they were posted until none is left, including those added meanwhile. A
// wake-up message that arrives later just finds the queue empty.
void Win32WindowHost::RunPostedTasks() {
  for (;;) {
    std::function<void()> task;
    {
      std::lock_guard<std::mutex> lock(postedMutex_);
      if (posted_.empty()) return;
      // Taken off the queue before it runs, so a task that opens a dialog, whose own message loop
      // may come back here, is not run twice. The lock is free by then, so a task may call Post.
      task = std::move(posted_.front());
      posted_.pop_front();
    }
    task();
  }
}

void Win32WindowHost::Minimize() { ShowWindow(window_, SW_MINIMIZE); }

void Win32WindowHost::Restore() { ShowWindow(window_, SW_SHOWNORMAL); }

bool Win32WindowHost::IsMinimized() { return IsIconic(window_) != FALSE; }

// GetActiveWindow looks only at the calling thread's windows, so a message box of this thread
// counts as active too, while another program's window gives null.
bool Win32WindowHost::IsActive() { return GetActiveWindow() != nullptr; }

void Win32WindowHost::BeginSystemMove() {
  // The system's move loop needs the mouse for itself. The posted press on a caption, which this
  // window does not have, then starts the drag.
  ReleaseCapture();
  PostMessageW(window_, WM_NCLBUTTONDOWN, HTCAPTION, 0);
}

// Releases the capture only if this window still holds it, so as not to take it from another
// window of the thread.
void Win32WindowHost::CapturePointer(bool capture) {
  if (capture)
    SetCapture(window_);
  else if (GetCapture() == window_)
    ReleaseCapture();
}

void Win32WindowHost::ShowMessage(const WString& text, const WString& caption, MessageIcon icon) {
  MessageBoxW(window_, ToWide(text).c_str(), ToWide(caption).c_str(),
              MB_OK | (icon == MessageIcon::kError ? MB_ICONERROR : MB_ICONINFORMATION));
}

WString Win32WindowHost::OpenFileDialog(const FileDialogOptions& options) {
  // "description|pattern|" in the double-zero-terminated form the dialog takes.
  std::wstring filter = ToWide(options.filterDescription);
  // Appended as a character, because a literal "\0" would add nothing. "Text" and "*.txt" give
  // Text, zero, *.txt, zero, zero.
  filter += L'\0';
  filter += ToWide(options.filterPattern);
  filter += L'\0';
  filter += L'\0';
  wchar_t file[MAX_PATH] = {};
  const std::wstring initialName = ToWide(options.initialName);
  // Cuts the name to 259 characters and always ends it with a zero.
  lstrcpynW(file, initialName.c_str(), MAX_PATH);
  const std::wstring folder = ToWide(options.initialFolder);
  // The dialog wants the extension without its dot: ".txt" becomes "txt", and a lone dot or
  // nothing becomes empty.
  const std::wstring extension = ToWide(options.defaultExtension.size() > 1 ? options.defaultExtension.substr(1) : u"");
  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = window_;
  // The dialog structure only points at these strings, so the locals must live until the call
  // returns.
  dialog.lpstrFilter = filter.c_str();
  dialog.lpstrFile = file;
  dialog.nMaxFile = MAX_PATH;
  dialog.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
  dialog.lpstrDefExt = extension.c_str();
  // The current directory stays the program's: the button captions find their font through it.
  // A name typed wrong is refused by the dialog, where the owner can mend it,
  // not when the update has begun.
  dialog.Flags =
      OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_EXPLORER | OFN_NOCHANGEDIR | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST;
  // Cancelling and failing look the same to the caller: an empty name.
  if (!GetOpenFileNameW(&dialog)) return WString();
  return FromWide(file);
}

// Stores the host, passed as the creation parameter, in the window's user data and finds it there
// for later messages.
LRESULT CALLBACK Win32WindowHost::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* host = reinterpret_cast<Win32WindowHost*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  // window_ is set only after CreateWindowExW returns, so messages sent during creation get the
  // default handling, as do those after events_ is cleared.
  if (host == nullptr || host->events_ == nullptr || host->window_ != window)
    return DefWindowProcW(window, message, wParam, lParam);
  return host->Handle(message, wParam, lParam);
}

// Cases that return have dealt with the message; those that break also get the system's default
// handling below.
LRESULT Win32WindowHost::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  WindowEvents& events = *events_;
  LRESULT answer = 0;
  // Comes first, so requests from UI Automation's threads are answered before any other handling.
  if (uia_.HandleMessage(message, wParam, lParam, answer)) return answer;
  switch (message) {
    case kRestoreMessage: events.OnRestoreRequest(); break;
    case kRunPostedMessage: RunPostedTasks(); return 0;
    // Claims the background is erased; Paint draws over the whole client area, and erasing first
    // would flicker.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: Paint(); return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      // The second press of a double click arrives as WM_LBUTTONDBLCLK instead of WM_LBUTTONDOWN,
      // so both count as a press.
      events.OnMouseDown(PointOf(lParam), MouseButton::kLeft, message == WM_LBUTTONDBLCLK);
      return 0;
    case WM_RBUTTONDOWN: events.OnMouseDown(PointOf(lParam), MouseButton::kRight, false); return 0;
    case WM_LBUTTONUP: events.OnMouseUp(PointOf(lParam), MouseButton::kLeft); return 0;
    case WM_MOUSEMOVE:
      // Windows reports leaving once per request, so tracking is asked for again on the first move
      // after each leave.
      if (!trackingLeave_) {
        TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, window_, 0};
        trackingLeave_ = TrackMouseEvent(&track) != FALSE;
      }
      events.OnMouseMove(PointOf(lParam), (wParam & MK_LBUTTON) != 0);
      return 0;
    case WM_MOUSELEAVE:
      trackingLeave_ = false;
      events.OnMouseLeave();
      return 0;
    case WM_MOUSEWHEEL: {
      // Unlike the other mouse messages, the wheel carries screen coordinates, which must become
      // client ones before scaling.
      POINT screen{LowSigned(lParam), HighSigned(lParam)};
      ScreenToClient(window_, &screen);
      events.OnMouseWheel(scale_.ToLogical(Point{screen.x, screen.y}), GET_WHEEL_DELTA_WPARAM(wParam));
      return 0;
    }
    case WM_TIMER: events.OnTimer(static_cast<unsigned>(wParam)); return 0;
    case WM_DEVICECHANGE: events.OnDeviceChange(); return TRUE;
    case WM_QUERYENDSESSION:
      // FALSE asks Windows not to end the session while the hold is in force.
      if (machineHold_ != nullptr && machineHold_->Holding()) return FALSE;
      break;
    case WM_ENDSESSION:
      // A zero wParam means that the session is not ending after all.
      if (wParam) events.OnSessionEnding();
      return 0;
    case WM_POWERBROADCAST:
      // Only systems before Vista ask; later ones rely on the execution state alone.
      if (wParam == PBT_APMQUERYSUSPEND && machineHold_ != nullptr && machineHold_->Holding())
        return BROADCAST_QUERY_DENY;
      break;
    // The default handling would destroy the window under the running loop, so closing is left to
    // the core.
    case WM_CLOSE: events.OnClose(); return 0;
    case WM_ACTIVATE: events.OnActivate(LOWORD(wParam) != WA_INACTIVE); break;
    case WM_CAPTURECHANGED:
      // lParam names the window that gains the capture; it is a loss only when that is another
      // one.
      if (reinterpret_cast<HWND>(lParam) != window_) events.OnCaptureLost();
      break;
    case WM_DPICHANGED: {
      // Moved to a monitor of another density: the suggested place, the logical
      // size at the new density, and a frame drawn anew at it.
      scale_ = ScaleOfDpi(HIWORD(wParam));
      const RECT* suggested = reinterpret_cast<const RECT*>(lParam);
      // Only the suggested position is used. The size comes from the stored logical one, so
      // rounding does not build up over repeated moves.
      SetWindowPos(window_, nullptr, suggested->left, suggested->top, scale_.ToDevice(width_), scale_.ToDevice(height_),
                   SWP_NOZORDER | SWP_NOACTIVATE);
      InvalidateAll();
      return 0;
    }
    case WM_GETOBJECT:
      if (uia_.AnswerGetObject(wParam, lParam, answer)) return answer;
      break;
    case WM_QUERYDRAGICON: return reinterpret_cast<LRESULT>(LoadIconW(instance_, MAKEINTRESOURCEW(kProgramIcon)));
    case WM_SYSKEYDOWN:
      // F1 with Alt is no help request; Alt+F4 goes on to the system close.
      break;
    default: break;
  }
  return DefWindowProcW(window_, message, wParam, lParam);
}

// Draws into a kept frame, then copies that to the screen. BeginPaint and EndPaint run even when
// there is nothing to draw, because they mark the area as painted; without them WM_PAINT would
// keep coming.
void Win32WindowHost::Paint() {
  PAINTSTRUCT paint;
  HDC target = BeginPaint(window_, &paint);
  RECT client{};
  GetClientRect(window_, &client);
  if (client.right > 0 && client.bottom > 0) {
    // Reset only when the size changes; otherwise the old pixels stay and only the dirty part
    // needs drawing.
    if (frame_.Width() != client.right || frame_.Height() != client.bottom) frame_.Reset(client.right, client.bottom);
    const Rect dirty{paint.rcPaint.left, paint.rcPaint.top, paint.rcPaint.right, paint.rcPaint.bottom};
    events_->OnPaint(frame_, scale_.ToLogicalCovering(dirty), scale_);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = frame_.Width();
    info.bmiHeader.biHeight = -frame_.Height();  // top-down rows, as the frame holds them
    info.bmiHeader.biPlanes = 1;
    // At four bytes a pixel each row is already a multiple of four bytes, as Windows requires, so
    // no padding is needed.
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    // The whole frame is offered, but the device context from BeginPaint clips it to the area that
    // needs painting.
    SetDIBitsToDevice(target, 0, 0, static_cast<DWORD>(frame_.Width()), static_cast<DWORD>(frame_.Height()), 0, 0, 0,
                      static_cast<UINT>(frame_.Height()), frame_.Data(), &info, DIB_RGB_COLORS);
  }
  EndPaint(window_, &paint);
}
