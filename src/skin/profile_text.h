// The text of an INI-style configuration file: decoding its bytes and finding one
// value in it. Pure functions, so that the reader can be tested and fuzzed
// without files.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/codepage.h"
#include "platform/wtext.h"

// Decodes a whole file. A byte-order mark chooses the encoding: FF FE is UTF-16LE,
// FE FF is UTF-16BE (an odd last byte is dropped), EF BB BF is UTF-8 (malformed
// sequences become U+FFFD); the mark itself is not part of the text. Without a
// mark the bytes are in the system's ANSI code page.
WString DecodeProfileBytes(const std::string& bytes, Codepage& codepage);

// The raw value of `key` in `section`, blanks around it removed, or nothing when
// the section or the key is missing. The rules:
// - Lines end in CR LF, LF or CR. Blanks are space, tab, vertical tab and form feed.
// - A line whose first non-blank character is '[' and that holds a ']' starts a
//   section; its name is what lies between '[' and the first ']', without blanks
//   around it, and the rest of the line is ignored. A '[' without ']' is an
//   ordinary line.
// - Inside a section, a line whose first non-blank character is ';' is a comment;
//   any other line with an '=' is a key: the name is the text before the first
//   '=' and the value the text after it, both without blanks around them. A line
//   without '=' is no key. Lines before the first section belong to none.
// - Section and key names match without regard to case (ASCII and Latin-1
//   letters); the requested names are compared without blanks around them.
// - Only the first section of the requested name is searched, as the system's
//   profile reader does; a later section of the same name is not. Within it the
//   first matching key wins. An empty key name matches nothing.
std::optional<std::u16string_view> FindProfileValue(std::u16string_view text, std::u16string_view section,
                                                    std::u16string_view key);

// `text` without the blanks (as above) at either end.
std::u16string_view TrimProfileBlanks(std::u16string_view text);
