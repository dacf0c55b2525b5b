// The plain diagnostic log: one time-stamped line per call, appended to a fixed
// file, opened and closed per line so the file is whole even if the process dies.
// A file that has reached kRotationSize is renamed to OldFilePath() (replacing
// the one there) before the next line, so the log an owner sends stays small and
// recent, and two files at most are kept.
//
// Copies are handles to one log: they share its writer and serialise their
// writes together. A worker thread keeps a copy, so the log it writes to lives
// as long as the worker does, also past the object that started it.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>

#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/wtext.h"

class DiagnosticLog {
 public:
  DiagnosticLog(Clock& clock, Files& files, Codepage& codepage);

  // Callable from any thread; never reports failure, a line that cannot be written is lost.
  void Write(WString message);

  static constexpr uint64_t kRotationSize = uint64_t{1} << 20;

  static WString FormatLine(const LocalTimeOfDay& time, const WString& message);
  // Empty when the platform gives no place for the log: then nothing is written.
  WString FilePath() const;
  // Where the log goes when it has reached kRotationSize: FilePath() + ".old".
  WString OldFilePath() const;

 private:
  struct Writer {
    Clock& clock;
    Files& files;
    Codepage& codepage;
    std::mutex mutex;
  };
  std::shared_ptr<Writer> writer_;
};
