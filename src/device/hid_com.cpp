#include "device/hid_com.h"

#include <algorithm>
#include <array>
#include <utility>

#include "device/usb_ids.h"

namespace {

constexpr uint16_t kVendorUsagePage = 0xFF00;
constexpr uint16_t kVersionUsage = 0x0001;
constexpr uint32_t kReplyWaitMs = 30;

// Report identifier 0xFF, then the version request; the rest stays zero.
constexpr uint8_t kVersionRequest[] = {0xFF, 0x0A, 0x00, 0xFD, 0x04, 0x07, 0x00, 0x05, 0x02, 0x05};
static_assert(sizeof(kVersionRequest) <= kVersionReportSize);

std::unique_ptr<HidDevice> OpenAnyAccess(Hid& hid, const WString& path) {
  if (auto device = hid.Open(path, Hid::Access::kReadWrite)) return device;
  return hid.Open(path, Hid::Access::kNone);
}

bool IsVersionCollection(HidDevice& device, uint16_t pid) {
  HidAttributes attributes;
  if (!device.ReadAttributes(attributes)) return false;
  return attributes.vendorId == kOwnVendorId && attributes.productId == pid &&
         attributes.usagePage == kVendorUsagePage && attributes.usage == kVersionUsage;
}

}  // namespace

CHIDCom::CHIDCom(Hid& hid, Clock& clock) : hid_(hid), clock_(clock) {}

bool CHIDCom::OpenDevice(uint16_t pid) {
  device_.reset();
  for (const WString& path : hid_.EnumerateCollections()) {
    std::unique_ptr<HidDevice> device = OpenAnyAccess(hid_, path);
    if (!device) continue;
    // A match replaces (and so closes) the one kept before; a non-match is
    // closed as it goes out of scope.
    if (IsVersionCollection(*device, pid)) device_ = std::move(device);
  }
  return device_ != nullptr;
}

WString CHIDCom::QueryVersion(uint16_t pid) {
  if (!OpenDevice(pid)) return kNoVersion;
  std::array<uint8_t, kVersionReportSize> report{};
  std::copy(std::begin(kVersionRequest), std::end(kVersionRequest), report.begin());
  // Neither result is looked at: a failed exchange leaves the request in the
  // buffer, which holds no comma and so reads as no version.
  device_->SetFeature(report.data(), report.size());
  clock_.Sleep(kReplyWaitMs);
  device_->GetFeature(report.data(), report.size());
  return ParseVersionReply(report.data());
}
