// The one wide-text type of the program. Texts are UTF-16 throughout, as the
// updater's skins, captions and log messages are; backends convert at the edge.
#pragma once

#include <string>

using WString = std::u16string;

// Strict enough for display and file names: an unpaired surrogate becomes U+FFFD.
std::string Utf16ToUtf8(const WString& text);
// Malformed UTF-8 sequences become U+FFFD, one per bad byte.
WString Utf8ToUtf16(const std::string& text);

// File names on Linux are bytes and need not be UTF-8. These map them losslessly:
// a byte that is not part of well-formed UTF-8 becomes the unpaired surrogate
// U+DC00 + byte, which turns back into that byte; everything else is as above.
WString NativeToWide(const std::string& bytes);
std::string WideToNative(const WString& text);

// Plain ASCII literal helper for places where a narrow literal reads better.
WString AsciiToWide(const std::string& ascii);
