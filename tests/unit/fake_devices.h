// The headset's and the dongle's USB pairs and the HID collection that answers
// the version request, for tests that plug devices into the fake backend.
#pragma once

#include <string>
#include <vector>

#include "platform/fake/hid.h"
#include "platform/wtext.h"

struct UsbPair {
  int vid;
  int pid;
};
constexpr UsbPair kDongle{0x3A61, 0x000E};
constexpr UsbPair kHeadset{0x3A61, 0x000D};
constexpr UsbPair kPartnerDongle{0x2B94, 0x0100};
constexpr UsbPair kPartnerHeadset{0x2B94, 0x0101};

// A collection on the vendor-defined usage page that answers the version
// request with `version` framed as the device frames it.
inline FakeHid::Collection VersionCollection(const WString& path, UsbPair pair, const std::string& version) {
  FakeHid::Collection collection;
  collection.path = path;
  collection.attributes = {static_cast<uint16_t>(pair.vid), static_cast<uint16_t>(pair.pid), 0xFF00, 0x0001};
  collection.answer = [version](const std::vector<uint8_t>&) {
    std::vector<uint8_t> reply(version.size() + 3, 0xFF);
    reply[1] = 0x02;
    for (size_t i = 0; i < version.size(); ++i) reply[2 + i] = static_cast<uint8_t>(version[i]);
    reply.back() = 0x2C;
    return reply;
  };
  return collection;
}
