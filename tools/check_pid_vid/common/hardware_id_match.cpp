/*
 * Decides whether hardware id text names a device: the identifiers become an upper-case tag, the
 * id is upper-cased to match, and an occurrence of the tag counts when its borders fit. A list is
 * cut at its zero units and each id takes that test until one matches.
 */
#include "check_pid_vid/common/hardware_id_match.h"

#include <string>

namespace {

char16_t AsciiUpper(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c; }

// "VID_vvvv&PID_pppp" with upper-case hexadecimal digits.
std::u16string DeviceTag(int pid, int vid) {
  static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
  std::u16string tag = u"VID_xxxx&PID_xxxx";
  for (int i = 0; i < 4; ++i) {
    // Highest digit first: vid 0x3A61 yields 3, A, 6, 1 at shifts 12, 8, 4, 0.
    const int shift = 12 - 4 * i;
    tag[4 + i] = kDigits[(vid >> shift) & 0xF];
    tag[13 + i] = kDigits[(pid >> shift) & 0xF];
  }
  return tag;
}

}  // namespace

bool HardwareIdNamesDevice(std::u16string_view hardwareId, int pid, int vid) {
  if (pid < 0 || pid > 0xFFFF || vid < 0 || vid > 0xFFFF) return false;
  const std::u16string tag = DeviceTag(pid, vid);
  std::u16string upper(hardwareId);
  for (char16_t& c : upper) c = AsciiUpper(c);
  // An occurrence with wrong borders may precede a fitting one, so the search goes on.
  for (size_t at = upper.find(tag); at != std::u16string::npos; at = upper.find(tag, at + 1)) {
    const size_t end = at + tag.size();
    const bool startsPart = at == 0 || upper[at - 1] == u'\\' || upper[at - 1] == u'&';
    const bool endsPart = end == upper.size() || upper[end] == u'&';
    if (startsPart && endsPart) return true;
  }
  return false;
}

bool HardwareIdListNamesDevice(const char16_t* list, size_t units, int pid, int vid) {
  size_t begin = 0;
  while (begin < units && list[begin] != 0) {
    size_t end = begin;
    while (end < units && list[end] != 0) ++end;
    if (HardwareIdNamesDevice(std::u16string_view(list + begin, end - begin), pid, vid)) return true;
    begin = end + 1;
  }
  return false;
}
