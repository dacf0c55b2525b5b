// Reading a file that the owner's folder may hold in any form: only a file on
// disk is read, never a device (CON, COM1, ... are devices in every folder) or
// a pipe, and never more than a bound.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "platform/wtext.h"

// The whole content of the file on disk at `path` when it holds at most `limit`
// bytes; nothing for a file that cannot be opened, anything but a file on disk,
// or a larger one. `shareMode` is CreateFileW's.
std::optional<std::string> ReadRegularFile(const WString& path, size_t limit, unsigned long shareMode);
