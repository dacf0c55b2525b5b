#pragma once

// Delivers every HID arrival and removal to the window's device-change event.
class DeviceNotices {
 public:
  virtual ~DeviceNotices() = default;
  virtual bool Register() = 0;
};
