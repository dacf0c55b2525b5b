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

bool IsVersionCollection(const HidAttributes& attributes, uint16_t pid) {
  return attributes.vendorId == kOwnVendorId && attributes.productId == pid &&
         attributes.usagePage == kVendorUsagePage && attributes.usage == kVersionUsage;
}

}  // namespace

CHIDCom::CHIDCom(Hid& hid, Clock& clock, DiagnosticLog* log) : hid_(hid), clock_(clock), log_(log) {}

bool CHIDCom::OpenDevice(uint16_t pid) {
  device_.reset();
  for (const WString& path : hid_.EnumerateCollections()) {
    HidOpenResult opened = hid_.Open(path, Hid::Access::kReadWrite);
    const bool refused = opened.status == HidOpenStatus::kRefused;
    if (!opened.device) opened = hid_.Open(path, Hid::Access::kNone);
    if (!opened.device) continue;
    HidAttributes attributes;
    const bool read = opened.device->ReadAttributes(attributes);
    if (read && refused) NoteRefused(path, attributes);
    // A match replaces (and so closes) the one kept before; a non-match is
    // closed as it goes out of scope.
    if (read && IsVersionCollection(attributes, pid)) device_ = std::move(opened.device);
  }
  return device_ != nullptr;
}

void CHIDCom::NoteRefused(const WString& path, const HidAttributes& attributes) {
  // Only the own vendors' vendor-defined collections are ours to speak to;
  // keyboards and mice, also the devices' own, are closed to us by design.
  const bool ownVendor = attributes.vendorId == kOwnVendorId || attributes.vendorId == kPartnerVendorId;
  if (log_ == nullptr || !ownVendor || attributes.usagePage < kVendorUsagePage) return;
  log_->Write(u"HID: access to " + path + u" refused; " + hid_.RefusedAdvice());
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
