/*
 * Reads a file in pieces of 64 KiB, after checking kind and size on the open handle, so that the
 * checks concern the very file being read. A failure at any step clears `whole`, and content
 * gathered so far is dropped.
 */
#include "platform/win32/regular_file.h"

#include <windows.h>

#include "platform/win32/wide.h"

std::optional<std::string> ReadRegularFile(const WString& path, size_t limit, unsigned long shareMode) {
  HANDLE file = CreateFileW(ToWide(path).c_str(), GENERIC_READ, shareMode, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (file == INVALID_HANDLE_VALUE) return std::nullopt;
  LARGE_INTEGER size{};
  bool whole = GetFileType(file) == FILE_TYPE_DISK && GetFileSizeEx(file, &size) &&
               static_cast<unsigned long long>(size.QuadPart) <= limit;
  std::string content;
  if (whole) content.reserve(static_cast<size_t>(size.QuadPart));
  char buffer[65536];
  while (whole) {
    DWORD read = 0;
    whole = ReadFile(file, buffer, sizeof buffer, &read, nullptr) != FALSE;
    // A successful read of 0 bytes is the end; an empty file gives an empty string.
    if (!whole || read == 0) break;
    // A file that grew past the limit since it was looked at is refused too.
    whole = content.size() + read <= limit;
    if (whole) content.append(buffer, read);
  }
  CloseHandle(file);
  if (!whole) return std::nullopt;
  return content;
}
