#pragma once

#include "platform/device_notices.h"
#include "platform/win32/window.h"

// RegisterDeviceNotificationW with the HID interface class; the notices arrive
// as WM_DEVICECHANGE, together with the system's general device-change notices.
class Win32DeviceNotices : public DeviceNotices {
 public:
  explicit Win32DeviceNotices(Win32WindowHost& window) : window_(window) {}
  bool Register() override;

 private:
  Win32WindowHost& window_;
};
