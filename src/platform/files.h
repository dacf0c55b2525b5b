#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "platform/wtext.h"

class Files {
 public:
  virtual ~Files() = default;
  // '\\' on Windows, '/' on Linux.
  virtual char16_t Separator() const = 0;
  // The running executable's full path, as long as the platform's own buffer for it allows.
  virtual WString ModulePath() = 0;
  // Code units the platform keeps for the executable's path, terminator included.
  virtual size_t ModulePathCapacity() const = 0;
  virtual WString CurrentDirectory() = 0;
  virtual bool ChangeCurrentDirectory(const WString& path) = 0;
  // Folder under which the diagnostic log's "LOG" folder lives; ends in the separator.
  virtual WString LogRoot() = 0;
  virtual bool Exists(const WString& path) = 0;
  virtual bool IsDirectory(const WString& path) = 0;
  virtual bool MakeDirectory(const WString& path) = 0;
  // Opens for appending in text mode, writes the bytes and the platform's line end, closes.
  virtual bool AppendLine(const WString& path, const std::string& bytes) = 0;
  // The whole content of a regular file of at most `limit` bytes; nothing for a
  // missing file, a folder, a pipe or a device (never waiting for one), or a larger file.
  virtual std::optional<std::string> ReadWholeFile(const WString& path, size_t limit) = 0;
  // The user's desktop folder, where the firmware file dialog starts.
  virtual WString DesktopFolder() = 0;
};
