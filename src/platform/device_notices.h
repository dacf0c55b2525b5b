#pragma once

// Delivers every HID arrival and removal to the window's device-change event, on the UI thread.
class DeviceNotices {
 public:
  virtual ~DeviceNotices() = default;
  // UI thread only.
  virtual bool Register() = 0;
};
