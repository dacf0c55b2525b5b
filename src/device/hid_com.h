// The device's vendor-defined HID collection and its version query.
#pragma once

#include <cstdint>
#include <memory>

#include "base/diagnostic_log.h"
#include "device/version_reply.h"
#include "platform/clock.h"
#include "platform/hid.h"
#include "platform/wtext.h"

class CHIDCom {
 public:
  // With a log, a collection of one of the own vendors that refuses a
  // read-write open is named there once per OpenDevice, with the backend's advice.
  CHIDCom(Hid& hid, Clock& clock, DiagnosticLog* log = nullptr);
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
  void NoteRefused(const WString& path, const HidAttributes& attributes);

  Hid& hid_;
  Clock& clock_;
  DiagnosticLog* log_;
  std::unique_ptr<HidDevice> device_;
};
