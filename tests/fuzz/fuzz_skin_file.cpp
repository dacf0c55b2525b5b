// Arbitrary file bytes through SkinFile::GetString. The first two bytes, when
// present, give the lengths of a section and a key name taken from the bytes
// after them (so that names present in the file get looked up); the rest is the
// file. A few fixed names of the real skin are looked up as well.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/fake/codepage.h"
#include "platform/fake/files.h"
#include "skin/skin_file.h"

namespace {

const WString kPath = u"C:\\skins\\skin.ini";

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

WString Latin1(const uint8_t* data, size_t size) {
  WString out;
  for (size_t i = 0; i < size; ++i) out += static_cast<char16_t>(data[i]);
  return out;
}

void Look(const SkinFile& skin, const WString& section, const WString& key) {
  const WString value = skin.GetString(section, key, u"<default>");
  Check(value.size() < SkinFile::kBufferLength);
  Check(value.find(u'\0') == WString::npos);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static FakeFiles files;
  static FakeCodepage codepage;

  WString section = u"MAIN";
  WString key = u"1";
  if (size >= 2) {
    const size_t sectionLength = data[0] % 16;
    const size_t keyLength = data[1] % 16;
    data += 2;
    size -= 2;
    if (sectionLength + keyLength <= size) {
      section = Latin1(data, sectionLength);
      key = Latin1(data + sectionLength, keyLength);
    }
  }
  files.AddFile(kPath, std::string(reinterpret_cast<const char*>(data), size));

  SkinFile skin(files, codepage);
  skin.SetPath(kPath);
  Look(skin, section, key);
  Look(skin, u"GLOBAL", u"FONTTTF");
  Look(skin, u"TEXT", u"TITILE");
  Look(skin, u"", u"k");
  return 0;
}
