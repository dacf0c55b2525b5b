/*
 * Counts the registrations asked for and reports success every time, delivering no notices.
 */
#pragma once

#include "platform/device_notices.h"

class FakeDeviceNotices : public DeviceNotices {
 public:
  bool Register() override {
    ++registrations_;
    return true;
  }
  int Registrations() const { return registrations_; }

 private:
  int registrations_ = 0;
};
