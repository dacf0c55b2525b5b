// The presence library the build stages, loaded as the program loads it, on
// USB devices of the test bed.
#include <gtest/gtest.h>

#include <vector>

#include "device/presence_probe.h"
#include "device_test_bed.h"
#include "platform/linux/libraries.h"

namespace {

// The two flags are independent, so a row can expect both kinds at once or neither.
struct PresenceCase {
  const char* name;
  std::vector<std::pair<uint16_t, uint16_t>> plugged;  // vendor, product
  bool dongle;
  bool headset;
};

TEST(PresenceLibrary, FindsEachPairOfBothKindsBySysfs) {
  // A vendor and product count only as a pair: 0x2B94 with 0x000E joins two numbers that each
  // occur in a matching row, yet must find nothing.
  const PresenceCase cases[] = {
      {"nothing", {}, false, false},
      {"dongle", {{0x3A61, 0x000E}}, true, false},
      {"partner dongle", {{0x2B94, 0x0100}}, true, false},
      {"headset", {{0x3A61, 0x000D}}, false, true},
      {"partner headset", {{0x2B94, 0x0101}}, false, true},
      {"both", {{0x3A61, 0x000E}, {0x2B94, 0x0101}}, true, true},
      {"another vendor's device", {{0x046D, 0xC52B}}, false, false},
      {"identifiers swapped", {{0x000E, 0x3A61}, {0x000D, 0x3A61}}, false, false},
      {"the partner's identifiers crossed", {{0x2B94, 0x000E}, {0x3A61, 0x0101}}, false, false},
  };
  LinuxLibraryLoader loader;
  // One probe serves every row, so an answer kept from an earlier row would fail a later one.
  const PresenceProbe probe(loader, Utf8ToUtf16(PRESENCE_LIBRARY_PATH));
  for (const PresenceCase& c : cases) {
    DeviceTestBed bed;
    // The other fields keep their defaults, so even the 0x046D device is named "HT40Q" and only
    // its identifiers tell it apart.
    for (const auto& [vendor, product] : c.plugged) bed.Plug({vendor, product});
    EXPECT_EQ(probe.IsDongleAttached(), c.dongle) << c.name;
    EXPECT_EQ(probe.IsHeadsetAttached(), c.headset) << c.name;
  }
}

TEST(PresenceLibrary, AnUnpluggedDeviceIsNoLongerFound) {
  LinuxLibraryLoader loader;
  const PresenceProbe probe(loader, Utf8ToUtf16(PRESENCE_LIBRARY_PATH));
  DeviceTestBed bed;
  const std::string dongle = bed.Plug({0x3A61, 0x000E});
  const std::string headset = bed.Plug({0x3A61, 0x000D});
  // Without this the check after the unplugging would also pass for a probe that finds nothing.
  ASSERT_TRUE(probe.IsDongleAttached());
  bed.Unplug(dongle);
  EXPECT_FALSE(probe.IsDongleAttached());
  // The headset must survive the dongle's removal, which also gives the last check its meaning.
  EXPECT_TRUE(probe.IsHeadsetAttached());
  bed.Unplug(headset);
  EXPECT_FALSE(probe.IsHeadsetAttached());
}

}  // namespace
