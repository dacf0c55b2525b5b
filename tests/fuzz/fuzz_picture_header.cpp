// Feeds arbitrary bytes to the picture header reader, which both backends run
// on every skin picture before a decoder sees it: it must never read past the
// bytes, and what it cannot tell apart from other content is unknown and whole.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/picture_header.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const PictureHeader header = ReadPictureHeader(std::string_view(reinterpret_cast<const char*>(data), size));
  if (header.format == PictureFormat::kUnknown && (!header.whole || header.width != 0 || header.height != 0))
    std::abort();
  return 0;
}
