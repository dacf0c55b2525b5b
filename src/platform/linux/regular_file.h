// Reading a file that the owner's folder may hold in any form: only a regular
// file is read, and never by waiting: a pipe, a socket or a device named like a
// skin file would otherwise stop the program before its window shows.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

// The whole content of the regular file at `path` when it holds at most `limit`
// bytes; nothing for a file that cannot be opened, anything but a regular file,
// or a larger one.
std::optional<std::string> ReadRegularFile(const std::string& path, size_t limit);
