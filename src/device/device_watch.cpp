#include "device/device_watch.h"

#include <thread>

#include "device/hid_com.h"
#include "device/usb_ids.h"

DeviceWatch::DeviceWatch(Platform& platform, const WString& moduleDirectory, DiagnosticLog& log)
    : platform_(platform),
      log_(log),
      presence_(platform.libraries, moduleDirectory + platform.libraries.LibraryFileName(kPresenceLibraryBaseName)) {}

DeviceWatch::~DeviceWatch() { shared_->watch = nullptr; }

void DeviceWatch::Follow(DevicePollListener* listener) { listener_ = listener; }

void DeviceWatch::StartPoll() {
  // A superseded poll runs to its end and then applies nothing. The worker is
  // never waited for: it keeps its own handle to the log and reaches the watch
  // only through `shared`, so it may outlive both; the platform outlives it.
  const uint32_t generation = ++generation_;
  std::thread([probe = presence_, &hid = platform_.hid, &clock = platform_.clock, &window = platform_.window,
               log = log_, shared = shared_, generation]() mutable {
    DevicePoll poll;
    poll.dongle = probe.IsDongleAttached();
    poll.headset = probe.IsHeadsetAttached();
    if (poll.headset) {
      poll.kind = DevHeadset;
      poll.version = CHIDCom(hid, clock, &log).QueryVersion(kHeadsetPid);
    } else if (poll.dongle) {
      poll.kind = DevDongle;
      poll.version = CHIDCom(hid, clock, &log).QueryVersion(kDonglePid);
    }
    window.Post([shared, poll, generation] {
      if (shared->watch != nullptr) shared->watch->Apply(poll, generation);
    });
  }).detach();
}

void DeviceWatch::Apply(const DevicePoll& poll, uint32_t generation) const {
  if (generation == generation_ && listener_ != nullptr) listener_->OnDevicePoll(poll);
}

DeviceCheck DeviceWatch::Check(UpdateType pageDevice) const {
  DeviceCheck check;
  check.dongle = presence_.IsDongleAttached();
  check.headset = presence_.IsHeadsetAttached();
  check.pageDeviceGone = (pageDevice == DevDongle && !check.dongle) || (pageDevice == DevHeadset && !check.headset);
  return check;
}

bool DeviceWatch::IsAttached(UpdateType kind) const {
  if (kind == DevDongle) return presence_.IsDongleAttached();
  if (kind == DevHeadset) return presence_.IsHeadsetAttached();
  return false;
}
