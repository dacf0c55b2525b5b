// Threads: each call says which threads may make it. The diagnostic log writes
// from the workers too, so the calls it makes may come from any thread, also
// while the UI thread is inside another call; the log itself makes one write at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/wtext.h"

// How the program came onto the machine, which tells an owner how to get back
// the files that came with it when they are missing beside it.
enum class ProgramDelivery {
  kZip,      // extracted from a zip file into a folder of the owner's choice
  kPackage,  // installed from a system package
};

class Files {
 public:
  virtual ~Files() = default;
  // '\\' on Windows, '/' on Linux. Any thread (the log).
  virtual char16_t Separator() const = 0;
  // UI thread only.
  virtual ProgramDelivery Delivery() const = 0;
  // The running executable's full path, as long as the platform's own buffer for it allows.
  // UI thread only.
  virtual WString ModulePath() = 0;
  // Code units the platform keeps for the executable's path, terminator included. UI thread only.
  virtual size_t ModulePathCapacity() const = 0;
  // UI thread only.
  virtual WString CurrentDirectory() = 0;
  // UI thread only.
  virtual bool ChangeCurrentDirectory(const WString& path) = 0;
  // Folder under which the diagnostic log's "LOG" folder lives; ends in the
  // separator. Empty when the user has no such folder: the program then keeps no log.
  // Any thread (the log).
  virtual WString LogRoot() = 0;
  // Any thread (the log).
  virtual bool Exists(const WString& path) = 0;
  // Any thread (the log).
  virtual bool IsDirectory(const WString& path) = 0;
  // Any thread (the log).
  virtual bool MakeDirectory(const WString& path) = 0;
  // Opens for appending in text mode, writes the bytes and the platform's line end
  // in one write, closes. A line is written whole or not at all: one that could
  // not be written whole is taken back, and a file whose last line lacks its line
  // end (a program killed while writing) gets one before the new line.
  // Any thread (the log).
  virtual bool AppendLine(const WString& path, const std::string& bytes) = 0;
  // The size in bytes of the file at `path`; 0 when there is none. Any thread (the log).
  virtual uint64_t FileSize(const WString& path) = 0;
  // Renames the file `from` to `to`, replacing a file already at `to`. Any thread (the log).
  virtual bool RenameOver(const WString& from, const WString& to) = 0;
  // The whole content of a regular file of at most `limit` bytes; nothing for a
  // missing file, a folder, a pipe or a device (never waiting for one), or a larger file.
  // UI thread only.
  virtual std::optional<std::string> ReadWholeFile(const WString& path, size_t limit) = 0;
  // A regular file (not a folder, a device or a pipe) that this user may open for reading.
  // UI thread only.
  virtual bool IsReadableFile(const WString& path) = 0;
  // The user's desktop folder, where the firmware file dialog starts. UI thread only.
  virtual WString DesktopFolder() = 0;
};
