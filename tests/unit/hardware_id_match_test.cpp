/*
 * Checks how USB hardware ids are matched against a product and vendor pair, first for a single id
 * string and then for a list of null-terminated ids with an explicit length. The list test relies
 * on the matching rules set by the first test and adds only where one id ends and where reading
 * must stop.
 */
#include "check_pid_vid/common/hardware_id_match.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/wtext.h"

namespace {

TEST(HardwareIdMatch, FindsTheVendorAndProductPart) {
  // Letter case is ignored, but the vendor and product parts must be adjacent, in that order, and
  // exactly four digits each. The out-of-range numbers are chosen to match if cut to 16 bits:
  // 0x1000D would become 000D, and -0xC59F would become 3A61.
  const struct {
    std::u16string id;
    int pid;
    int vid;
    bool expected;
  } cases[] = {
      {u"USB\\VID_3A61&PID_000D&REV_0100", 0x000D, 0x3A61, true},
      {u"USB\\VID_3A61&PID_000D", 0x000D, 0x3A61, true},
      {u"USB\\VID_3A61&PID_000D&MI_03", 0x000D, 0x3A61, true},
      {u"usb\\vid_2b94&pid_0101&rev_0002", 0x0101, 0x2B94, true},
      {u"USB\\Vid_3a61&Pid_000e", 0x000E, 0x3A61, true},
      {u"VID_3A61&PID_000D", 0x000D, 0x3A61, true},
      {u"USB\\VID_3A61&PID_000D", 0x000E, 0x3A61, false},   // other product
      {u"USB\\VID_3A61&PID_000D", 0x000D, 0x2B94, false},   // other vendor
      {u"USB\\VID_000D&PID_3A61", 0x000D, 0x3A61, false},   // pair the other way round
      {u"USB\\VID_3A61&PID_000D1", 0x000D, 0x3A61, false},  // longer product id
      {u"USB\\XVID_3A61&PID_000D", 0x000D, 0x3A61, false},  // not at the start of a part
      {u"USB\\VID_3A61&REV_0100&PID_000D", 0x000D, 0x3A61, false},
      {u"USB\\VID_3A6&PID_000D", 0x000D, 0x3A6, false},  // ids are four digits
      {u"USB\\VID_03A6&PID_000D", 0x000D, 0x3A6, true},
      {u"USB\\VID_3A61&PID_000D", 0x1000D, 0x3A61, false},  // out of range never matches
      {u"USB\\VID_3A61&PID_000D", 0x000D, -0xC59F, false},
      {u"", 0x0000, 0x0000, false},
      {u"USB\\VID_0000&PID_0000", 0x0000, 0x0000, true},
      {u"USB\\VID_3A61&PID_000Dx&VID_3A61&PID_000D", 0x000D, 0x3A61, true},  // a later occurrence counts
  };
  for (const auto& c : cases) {
    EXPECT_EQ(HardwareIdNamesDevice(c.id, c.pid, c.vid), c.expected) << Utf16ToUtf8(c.id);
  }
}

TEST(HardwareIdMatch, ReadsEveryIdOfAListWithinItsLength) {
  using namespace std::string_literals;
  // The s suffix keeps the embedded nulls; a plain literal would be cut at the first one and leave
  // a single id.
  const std::u16string both = u"USB\\VID_2B94&PID_0100&REV_0001\0USB\\VID_2B94&PID_0100\0\0"s;
  // A matching id follows the empty one, so reading on past the end of the list would show up as a
  // match.
  const std::u16string emptyFirst = u"\0USB\\VID_2B94&PID_0100\0\0"s;
  const std::u16string unterminated = u"USB\\VID_1111&PID_2222\0USB\\VID_2B94&PID_0100"s;
  const struct {
    const char* name;
    std::u16string list;
    // Cutting one unit from the unterminated list leaves PID_010, which is too short to match. The
    // missing digit is still in memory right behind the given length, so a reader that overruns it
    // would wrongly report a match.
    size_t cut;  // units left off the end of the list
    int pid;
    bool expected;
  } cases[] = {
      {"first id", both, 0, 0x0100, true},
      {"no id of the list", both, 0, 0x0101, false},
      {"second id only", u"USB\\VID_1111&PID_2222\0USB\\VID_2B94&PID_0100\0\0"s, 0, 0x0100, true},
      {"an empty id ends the list", emptyFirst, 0, 0x0100, false},
      {"missing terminators", unterminated, 0, 0x0100, true},
      {"cut inside the id", unterminated, 1, 0x0100, false},
      {"nothing", u""s, 0, 0x0100, false},
  };
  for (const auto& c : cases) {
    const size_t units = c.list.size() - c.cut;
    // The vendor is the same for every case; only the product and the shape of the list vary.
    EXPECT_EQ(HardwareIdListNamesDevice(c.list.data(), units, c.pid, 0x2B94), c.expected) << c.name;
  }
}

}  // namespace
