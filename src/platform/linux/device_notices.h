#pragma once

#include "platform/device_notices.h"
#include "platform/linux/window.h"

struct udev;
struct udev_monitor;

// A udev monitor on hidraw and usb, watched by the main loop; every event
// reaches the window's device-change handler.
class LinuxDeviceNotices : public DeviceNotices {
 public:
  explicit LinuxDeviceNotices(LinuxWindowHost& window) : window_(window) {}
  ~LinuxDeviceNotices() override;
  bool Register() override;

 private:
  LinuxWindowHost& window_;
  udev* udev_ = nullptr;
  udev_monitor* monitor_ = nullptr;
  unsigned watch_ = 0;
};
