// Threads: every call may come from any thread. Device polls run on workers of
// their own and may overlap (one plug sends several notices), so Hid's calls
// may run on several threads at once; an opened HidDevice is used only by the
// thread that opened it.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/wtext.h"

struct HidAttributes {
  uint16_t vendorId = 0;
  uint16_t productId = 0;
  uint16_t usagePage = 0;
  uint16_t usage = 0;
};

// One opened HID collection; closed when destroyed.
class HidDevice {
 public:
  virtual ~HidDevice() = default;
  virtual bool ReadAttributes(HidAttributes& attributes) = 0;
  // report[0] is the report identifier; the whole buffer is sent or filled.
  virtual bool SetFeature(const uint8_t* report, size_t length) = 0;
  virtual bool GetFeature(uint8_t* report, size_t length) = 0;
};

// How an open ended. A collection that is there but closed to this user
// (kRefused) is told apart from one that has gone or cannot be opened (kGone).
enum class HidOpenStatus { kOpened, kGone, kRefused };

struct HidOpenResult {
  std::unique_ptr<HidDevice> device;  // set exactly when status is kOpened
  HidOpenStatus status = HidOpenStatus::kGone;
};

class Hid {
 public:
  enum class Access { kReadWrite, kNone };
  virtual ~Hid() = default;
  // Paths of every present HID collection, in the system's enumeration order.
  // Any thread, several at once.
  virtual std::vector<WString> EnumerateCollections() = 0;
  // Any thread, several at once, also on the same path.
  virtual HidOpenResult Open(const WString& path, Access access) = 0;
  // What the owner can do about a kRefused open, for the diagnostic log. Any thread, several at once.
  virtual WString RefusedAdvice() const = 0;
};
