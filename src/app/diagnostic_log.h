// The plain diagnostic log: one time-stamped line per call, appended to a fixed
// file, opened and closed per line so the file is whole even if the process dies.
#pragma once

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

  static WString FormatLine(const LocalTimeOfDay& time, const WString& message);
  WString FilePath() const;

 private:
  Clock& clock_;
  Files& files_;
  Codepage& codepage_;
  std::mutex writeMutex_;
};
