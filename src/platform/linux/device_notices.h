#pragma once

#include <functional>
#include <utility>

#include "platform/device_notices.h"

struct udev;
struct udev_monitor;

// A udev monitor on hidraw and usb, watched by the default main loop; every
// device event that libudev accepts runs `onDeviceChange`.
class LinuxDeviceNotices : public DeviceNotices {
 public:
  explicit LinuxDeviceNotices(std::function<void()> onDeviceChange) : onDeviceChange_(std::move(onDeviceChange)) {}
  ~LinuxDeviceNotices() override;
  bool Register() override;

 private:
  std::function<void()> onDeviceChange_;
  udev* udev_ = nullptr;
  udev_monitor* monitor_ = nullptr;
  unsigned watch_ = 0;
};
