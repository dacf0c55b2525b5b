#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/device_notices.h"

struct udev;
struct udev_monitor;

// A udev monitor on hidraw and usb, watched by the default main loop; every
// device event that libudev accepts runs `onDeviceChange`. A removal runs it
// once the device's folder has gone, as a finished removal is told on Windows:
// udev may tell of it while the kernel still shows the device, and a check
// made then would find the device still there and never look again.
class LinuxDeviceNotices : public DeviceNotices {
 public:
  explicit LinuxDeviceNotices(std::function<void()> onDeviceChange) : onDeviceChange_(std::move(onDeviceChange)) {}
  ~LinuxDeviceNotices() override;
  bool Register() override;

 private:
  struct PendingRemoval {
    std::string syspath;
    int checksLeft;
  };

  void OnEvent();
  void WatchPendingRemovals();
  bool OnRemovalTick();

  std::function<void()> onDeviceChange_;
  udev* udev_ = nullptr;
  udev_monitor* monitor_ = nullptr;
  unsigned watch_ = 0;
  std::vector<PendingRemoval> pendingRemovals_;
  unsigned removalTimer_ = 0;
};
