// USB identifiers of the two devices. Each kind is known under two vendor
// identifiers; only the first vendor's devices are spoken to over HID.
#pragma once

#include <cstdint>

inline constexpr uint16_t kOwnVendorId = 0x3A61;
inline constexpr uint16_t kPartnerVendorId = 0x2B94;

inline constexpr uint16_t kDonglePid = 0x000E;
inline constexpr uint16_t kHeadsetPid = 0x000D;
inline constexpr uint16_t kDonglePartnerPid = 0x0100;
inline constexpr uint16_t kHeadsetPartnerPid = 0x0101;
