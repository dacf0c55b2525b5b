/*
 * Trims each line, skips blank ones, and picks the separator from the last character joined so far
 * and the first of the next line.
 */
#include "mainwnd/spoken_text.h"

namespace {

bool EndsSentence(char16_t last) { return last == u'.' || last == u'!' || last == u'?'; }

// Only a to z count as lower case, so an unfinished line before one starting with "é" gets a full
// stop.
bool GoesOn(char16_t last, char16_t nextFirst) {
  return EndsSentence(last) || last == u':' || (nextFirst >= u'a' && nextFirst <= u'z');
}

WString Trimmed(const WString& line) {
  const size_t first = line.find_first_not_of(u" \t\r\n");
  if (first == WString::npos) return WString();
  const size_t last = line.find_last_not_of(u" \t\r\n");
  return line.substr(first, last - first + 1);
}

}  // namespace

WString JoinForSpeech(const std::vector<WString>& lines) {
  WString spoken;
  for (const WString& raw : lines) {
    const WString line = Trimmed(raw);
    if (line.empty()) continue;
    if (!spoken.empty()) spoken += GoesOn(spoken.back(), line.front()) ? u" " : u". ";
    spoken += line;
  }
  if (!spoken.empty() && !EndsSentence(spoken.back())) spoken += u".";
  return spoken;
}
