#include "platform/win32/uia_window_link.h"

#include "platform/win32/density.h"

namespace {

// Carry a call from a UI Automation thread to the window's thread; WM_APP + 1
// is the host's own posted tasks.
constexpr UINT kDescribeMessage = WM_APP + 2;
constexpr UINT kInvokeMessage = WM_APP + 3;
constexpr UINT kFocusMessage = WM_APP + 4;

}  // namespace

bool UiaWindowLink::OnWindowThread() const {
  return GetWindowThreadProcessId(window_, nullptr) == GetCurrentThreadId();
}

void UiaWindowLink::Disconnect() {
  // Cleared first, so other threads stop sending requests before the core's pointer goes.
  connected_ = false;
  events_ = nullptr;
  std::lock_guard<std::mutex> lock(mutex_);
  nodes_.clear();
  current_ = false;
}

void UiaWindowLink::MarkOutOfDate() {
  std::lock_guard<std::mutex> lock(mutex_);
  current_ = false;
}

bool UiaWindowLink::DescribeHere() {
  if (events_ == nullptr) return false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (current_) return true;
  }
  // The core is called without the lock, so other threads are not held up by it and it may call
  // MarkOutOfDate itself.
  AccessibleTree tree = events_->DescribeAccessible();
  std::lock_guard<std::mutex> lock(mutex_);
  nodes_ = std::move(tree);
  current_ = true;
  return true;
}

bool UiaWindowLink::MakeCurrent() {
  if (!connected_) return false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (current_) return true;
  }
  if (OnWindowThread()) return DescribeHere();
  // The window answers 1 only while it is connected; a window that is gone answers 0.
  return SendMessageW(window_, kDescribeMessage, 0, 0) == 1;
}

bool UiaWindowLink::Describe(AccessibleTree& tree) {
  if (!MakeCurrent()) return false;
  std::lock_guard<std::mutex> lock(mutex_);
  // A copy, so the caller can walk it while the cache is replaced.
  tree = nodes_;
  return connected_;
}

bool UiaWindowLink::Find(int id, AccessibleNode& node) {
  if (!MakeCurrent()) return false;
  std::lock_guard<std::mutex> lock(mutex_);
  for (const AccessibleNode& candidate : nodes_) {
    if (candidate.id != id) continue;
    node = candidate;
    return connected_;
  }
  return false;
}

Rect UiaWindowLink::ToScreen(const Rect& bounds) const {
  const DeviceScale scale = WindowScale(window_);
  POINT origin{0, 0};
  ClientToScreen(window_, &origin);
  const Rect device = scale.ToDevice(bounds);
  return Rect{device.left + origin.x, device.top + origin.y, device.right + origin.x, device.bottom + origin.y};
}

void UiaWindowLink::Invoke(int id) {
  if (connected_) PostMessageW(window_, kInvokeMessage, static_cast<WPARAM>(id), 0);
}

bool UiaWindowLink::Focus(int id) {
  if (!connected_) return false;
  // Sending waits for the window's thread, so the focus has moved on return; an answer other than
  // 1 means it was not passed on.
  if (!OnWindowThread()) return SendMessageW(window_, kFocusMessage, static_cast<WPARAM>(id), 0) == 1;
  events_->OnAccessibleFocus(id);
  return true;
}

bool UiaWindowLink::HandleMessage(UINT message, WPARAM wParam, LPARAM /*lParam*/, LRESULT& result) {
  result = 0;
  switch (message) {
    case kDescribeMessage: result = DescribeHere() ? 1 : 0; return true;
    case kInvokeMessage:
      if (events_ != nullptr) events_->OnAccessibleInvoke(static_cast<int>(wParam));
      return true;
    case kFocusMessage:
      if (events_ != nullptr) {
        events_->OnAccessibleFocus(static_cast<int>(wParam));
        result = 1;
      }
      return true;
    default: return false;
  }
}
