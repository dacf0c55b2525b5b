#include "platform/win32/uia_window_link.h"

#include "platform/win32/dpi.h"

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
  connected_ = false;
  events_ = nullptr;
}

AccessibleTree UiaWindowLink::DescribeHere() {
  if (events_ == nullptr) return {};
  AccessibleTree tree = events_->DescribeAccessible();
  // The core's bounds are logical; readers want the screen's own pixels.
  const DeviceScale scale = WindowScale(window_);
  POINT origin{0, 0};
  ClientToScreen(window_, &origin);
  for (AccessibleNode& node : tree) {
    const Rect device = scale.ToDevice(node.bounds);
    node.bounds =
        Rect{device.left + origin.x, device.top + origin.y, device.right + origin.x, device.bottom + origin.y};
  }
  return tree;
}

bool UiaWindowLink::Describe(AccessibleTree& tree) {
  if (!connected_) return false;
  if (OnWindowThread()) {
    tree = DescribeHere();
    return connected_;
  }
  // The window answers 1 only while it is connected; a window that is gone answers 0.
  return SendMessageW(window_, kDescribeMessage, 0, reinterpret_cast<LPARAM>(&tree)) == 1;
}

void UiaWindowLink::Invoke(int id) {
  if (connected_) PostMessageW(window_, kInvokeMessage, static_cast<WPARAM>(id), 0);
}

bool UiaWindowLink::Focus(int id) {
  if (!connected_) return false;
  if (!OnWindowThread()) return SendMessageW(window_, kFocusMessage, static_cast<WPARAM>(id), 0) == 1;
  events_->OnAccessibleFocus(id);
  return true;
}

bool UiaWindowLink::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  result = 0;
  switch (message) {
    case kDescribeMessage:
      if (events_ != nullptr) {
        *reinterpret_cast<AccessibleTree*>(lParam) = DescribeHere();
        result = 1;
      }
      return true;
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
