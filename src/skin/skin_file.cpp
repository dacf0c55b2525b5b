/*
 * Serves single values from the skin's configuration file, reading it again for each lookup unless
 * a snapshot is held. GetString finds the value in the decoded text, then strips quotes and cuts
 * it. Whatever is missing on the way, from the path to the key, leads to the default.
 */
#include "skin/skin_file.h"

#include <string_view>

#include "skin/profile_text.h"

namespace {

using View = std::u16string_view;

constexpr size_t kMaxValueLength = SkinFile::kBufferLength - 1;

// What a reader of a zero-terminated buffer sees of `text`.
View UpToNul(View text) { return text.substr(0, text.find(u'\0')); }

View WithoutQuotes(View value) {
  if (value.size() >= 2 && (value[0] == u'"' || value[0] == u'\'') && value.back() == value[0]) {
    return value.substr(1, value.size() - 2);
  }
  return value;
}

WString Cut(View text) { return WString(text.substr(0, kMaxValueLength)); }

WString DefaultResult(const WString& defaultValue) {
  View text = UpToNul(defaultValue);
  while (!text.empty() && text.back() == u' ') text.remove_suffix(1);
  return Cut(text);
}

}  // namespace

SkinFile::Snapshot::Snapshot(const SkinFile& file) : file_(file) { file_.held_ = file_.ReadText(); }

std::optional<WString> SkinFile::ReadText() const {
  if (path_.empty()) return std::nullopt;
  const auto bytes = files_.ReadWholeFile(path_, kLargestFile);
  if (!bytes) return std::nullopt;
  return DecodeProfileBytes(*bytes, codepage_);
}

WString SkinFile::GetString(const WString& section, const WString& key, const WString& defaultValue) const {
  std::optional<WString> read;
  // `read` owns the text that the found view points into, so it must live until the result is
  // copied. A held nullopt means no file and is not read again.
  const std::optional<WString>& text = held_ ? *held_ : (read = ReadText());
  if (!text) return DefaultResult(defaultValue);
  const auto value = FindProfileValue(*text, UpToNul(section), UpToNul(key));
  if (!value) return DefaultResult(defaultValue);
  // Quotes go first: the closing one is looked for at the end of the whole value, before a NUL or
  // the length limit shortens it.
  return Cut(UpToNul(WithoutQuotes(*value)));
}
