// The skin's configuration file, read value by value as the skin needs it.
#pragma once

#include <cstddef>
#include <optional>

#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/wtext.h"

class SkinFile {
 public:
  // Values are handed over in a buffer of this many code units, terminator
  // included, so a value has at most kBufferLength - 1 code units.
  static constexpr size_t kBufferLength = 2048;
  // A larger file is no skin file, and is not read at all: every value is its default.
  static constexpr size_t kLargestFile = size_t{1} << 20;

  SkinFile(Files& files, Codepage& codepage) : files_(files), codepage_(codepage) {}

  const WString& Path() const { return path_; }
  // Whether the file at Path() can be read as a skin file.
  bool Readable() const { return ReadText().has_value(); }
  void SetPath(const WString& path) { path_ = path; }

  // The value of `key` in `section`, read from the file anew at every call, or
  // `defaultValue` when there is no path, no readable file (kLargestFile at
  // most), no such section or no such key. Lookup rules: see FindProfileValue. The value found loses one pair of
  // matching quotes (" or ') around it, then ends before its first NUL and is cut
  // to its first kBufferLength - 1 code units. The default, likewise, ends before
  // its first NUL, loses its trailing spaces and is cut to the same length. Each
  // requested name ends before its first NUL.
  WString GetString(const WString& section, const WString& key, const WString& defaultValue) const;

  // While a snapshot is held, lookups read the file as it was when the snapshot
  // was taken: one read serves a whole paint, and the next paint reads anew.
  class Snapshot {
   public:
    explicit Snapshot(const SkinFile& file);
    ~Snapshot() { file_.held_.reset(); }
    Snapshot(const Snapshot&) = delete;
    Snapshot& operator=(const Snapshot&) = delete;

   private:
    const SkinFile& file_;
  };

 private:
  std::optional<WString> ReadText() const;

  Files& files_;
  Codepage& codepage_;
  WString path_;
  // Set while a snapshot is held: the file's decoded text, or nullopt for no file.
  mutable std::optional<std::optional<WString>> held_;
};
