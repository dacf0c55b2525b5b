/*
 * Answers whether a device is attached by loading a library for one question and calling its
 * export, with the dongle and headset checks built on that.
 */
#include "device/presence_probe.h"

#include <utility>

#include "device/usb_ids.h"

PresenceProbe::PresenceProbe(LibraryLoader& loader, WString libraryPath)
    : loader_(loader), libraryPath_(std::move(libraryPath)) {}

bool PresenceProbe::ProbeUsbId(int32_t pid, int32_t vid) const {
  LibraryLoader::Handle library = loader_.Load(libraryPath_);
  if (library == nullptr) return false;
  bool attached = false;
  if (void* symbol = loader_.FindExport(library, kPresenceExport)) {
    const auto check = reinterpret_cast<CheckUsbPidVidFunction>(symbol);
    attached = check(pid, vid) != 0;
  }
  // Freed after the check returns, since symbol points into the library, and also when the export
  // is missing.
  loader_.Free(library);
  return attached;
}

bool PresenceProbe::IsDongleAttached() const {
  return ProbeUsbId(kDonglePid, kOwnVendorId) || ProbeUsbId(kDonglePartnerPid, kPartnerVendorId);
}

bool PresenceProbe::IsHeadsetAttached() const {
  return ProbeUsbId(kHeadsetPid, kOwnVendorId) || ProbeUsbId(kHeadsetPartnerPid, kPartnerVendorId);
}
