// Feeds arbitrary replies to the version scan: the first 64 bytes of the input,
// zero-padded when shorter. The scan must never read past the report and must
// always answer a text that begins with "v" and holds no control character.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "device/hid_com.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::array<uint8_t, kVersionReportSize> report{};
  std::copy_n(data, std::min(size, report.size()), report.begin());
  const WString text = ParseVersionReply(report.data());
  if (text.empty() || text[0] != u'v' || text.size() > report.size()) std::abort();
  for (char16_t c : text)
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) std::abort();
  return 0;
}
