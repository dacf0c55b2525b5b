// The device's vendor-defined HID collection and its version query.
#pragma once

#include <cstdint>
#include <memory>

#include "device/version_reply.h"
#include "platform/clock.h"
#include "platform/hid.h"
#include "platform/wtext.h"

class CHIDCom {
 public:
  CHIDCom(Hid& hid, Clock& clock);
  CHIDCom(const CHIDCom&) = delete;
  CHIDCom& operator=(const CHIDCom&) = delete;

  // Closes any collection held, then visits every present collection in
  // enumeration order and keeps the LAST one with the own vendor identifier,
  // the given product identifier, usage page 0xFF00 and usage 0x0001. Every
  // other opened collection is closed. True when one is kept.
  bool OpenDevice(uint16_t pid);

  // Opens the device and exchanges the version feature report; kNoVersion when
  // the device cannot be opened or gives no version.
  WString QueryVersion(uint16_t pid);

 private:
  Hid& hid_;
  Clock& clock_;
  std::unique_ptr<HidDevice> device_;
};
