/*
 * Decodes the bytes of an INI-style file into UTF-16 and looks up a single value in the result.
 * The lookup is one forward pass without an index: it walks line by line, remembers only whether
 * the wanted section has begun, and then stops at the first matching key or the next section
 * header. Values come back as views into the caller's text, so that text must outlive them.
 */
#include "skin/profile_text.h"

namespace {

using View = std::u16string_view;

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\v' || c == u'\f'; }

// Subtracting 0x20 turns E0..FE into C0..DE; F7, the division sign, is left out because it would
// land on D7, the multiplication sign. The capital of FF lies outside Latin-1, at 178.
char16_t FoldCase(char16_t c) {
  if (c >= u'a' && c <= u'z') return static_cast<char16_t>(c - 0x20);
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<char16_t>(c - 0x20);
  if (c == 0xFF) return 0x178;
  return c;
}

bool SameName(View a, View b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i] != b[i] && FoldCase(a[i]) != FoldCase(b[i])) return false;
  }
  return true;
}

WString DecodeUtf16(const std::string& bytes, size_t start, bool bigEndian) {
  WString out;
  // Integer division drops an odd last byte: 7 bytes from start 2 give 2 units. The caller has
  // matched a two-byte mark first, so the subtraction cannot wrap.
  out.resize((bytes.size() - start) / 2);
  for (size_t i = 0; i < out.size(); ++i) {
    const auto first = static_cast<unsigned char>(bytes[start + 2 * i]);
    const auto second = static_cast<unsigned char>(bytes[start + 2 * i + 1]);
    out[i] = bigEndian ? static_cast<char16_t>(first << 8 | second) : static_cast<char16_t>(second << 8 | first);
  }
  return out;
}

bool StartsWith(const std::string& bytes, const char* mark, size_t length) {
  return bytes.size() >= length && bytes.compare(0, length, mark, length) == 0;
}

}  // namespace

View TrimProfileBlanks(View text) {
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end && IsBlank(text[begin])) ++begin;
  while (end > begin && IsBlank(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

WString DecodeProfileBytes(const std::string& bytes, Codepage& codepage) {
  if (StartsWith(bytes, "\xFF\xFE", 2)) return DecodeUtf16(bytes, 2, false);
  if (StartsWith(bytes, "\xFE\xFF", 2)) return DecodeUtf16(bytes, 2, true);
  if (StartsWith(bytes, "\xEF\xBB\xBF", 3)) return Utf8ToUtf16(bytes.substr(3));
  return codepage.FromAnsi(bytes);
}

std::optional<View> FindProfileValue(View text, View section, View key) {
  section = TrimProfileBlanks(section);
  key = TrimProfileBlanks(key);
  if (key.empty()) return std::nullopt;

  bool inSection = false;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find_first_of(u"\r\n", pos);
    if (end == View::npos) end = text.size();
    View line = text.substr(pos, end - pos);
    pos = end + 1;
    if (end + 1 < text.size() && text[end] == u'\r' && text[end + 1] == u'\n') ++pos;

    size_t first = 0;
    while (first < line.size() && IsBlank(line[first])) ++first;
    line.remove_prefix(first);
    if (line.empty()) continue;

    if (line[0] == u'[') {
      const size_t close = line.find(u']');
      if (close != View::npos) {
        // Only the first section of the name is searched; a later one of the same name is not.
        if (inSection) return std::nullopt;
        inSection = SameName(TrimProfileBlanks(line.substr(1, close - 1)), section);
        continue;
      }
    }
    // A '[' line without ']' arrives here too: inside the section, "[a=1" is read as the key "[a".
    if (!inSection || line[0] == u';') continue;
    const size_t equals = line.find(u'=');
    if (equals == View::npos) continue;
    if (SameName(TrimProfileBlanks(line.substr(0, equals)), key)) {
      return TrimProfileBlanks(line.substr(equals + 1));
    }
  }
  return std::nullopt;
}
