#pragma once

#include <cstddef>

#include "platform/wtext.h"

// The executable's folder, ending in the separator. The path is first cut to
// the platform's buffer (capacity counts the terminator), then after its last
// separator; a path with no separator gives "".
WString MakeModuleDirectory(const WString& modulePath, char16_t separator, size_t capacity);
