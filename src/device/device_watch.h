// Which device is attached and what version it reports, followed as devices
// come and go. A poll runs on a worker thread, because the presence library and
// the version query can each take their time, and hands exactly one result to
// the UI thread; a result that a later poll has superseded, or that arrives when
// nobody follows the watch any more, is dropped.
#pragma once

#include <cstdint>
#include <memory>

#include "base/diagnostic_log.h"
#include "base/update_type.h"
#include "device/presence_probe.h"
#include "platform/platform.h"

// What one poll found. The headset wins when both are plugged in: its version
// is the one read.
struct DevicePoll {
  UpdateType kind = NODEVICE;
  bool dongle = false;
  bool headset = false;
  WString version;
};

// What the presence library says now, against the device a page stands for.
struct DeviceCheck {
  bool dongle = false;
  bool headset = false;
  // The page's device is no longer plugged in.
  bool pageDeviceGone = false;
  bool NoneLeft() const { return !dongle && !headset; }
};

class DevicePollListener {
 public:
  virtual void OnDevicePoll(const DevicePoll& poll) = 0;

 protected:
  ~DevicePollListener() = default;
};

class DeviceWatch {
 public:
  DeviceWatch(Platform& platform, const WString& moduleDirectory, DiagnosticLog& log);
  ~DeviceWatch();
  DeviceWatch(const DeviceWatch&) = delete;
  DeviceWatch& operator=(const DeviceWatch&) = delete;

  // Poll results go to `listener` (nullptr: to nobody) on the UI thread.
  void Follow(DevicePollListener* listener);
  void StartPoll();
  // Each poll hands exactly one result to the UI thread.
  uint32_t PollsStarted() const { return generation_; }

  DeviceCheck Check(UpdateType pageDevice) const;
  bool IsAttached(UpdateType kind) const;
  const PresenceProbe& Presence() const { return presence_; }

 private:
  void Apply(const DevicePoll& poll, uint32_t generation) const;

  // What a poll's worker shares with the watch: the watch while it lives.
  struct Shared {
    const DeviceWatch* watch = nullptr;
  };

  Platform& platform_;
  DiagnosticLog& log_;
  PresenceProbe presence_;
  DevicePollListener* listener_ = nullptr;
  uint32_t generation_ = 0;
  std::shared_ptr<Shared> shared_ = std::make_shared<Shared>(Shared{this});
};
