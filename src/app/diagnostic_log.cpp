/*
 * Turns a message into a time-stamped line, converts it to bytes and appends it to one fixed log
 * file. Formatting and conversion happen before the mutex is taken. The clock, files and codepage
 * are held by reference and must outlive the log.
 */
#include "app/diagnostic_log.h"

#include <cstdio>

#include "app/fixed_names.h"

DiagnosticLog::DiagnosticLog(Clock& clock, Files& files, Codepage& codepage)
    : clock_(clock), files_(files), codepage_(codepage) {}

WString DiagnosticLog::FormatLine(const LocalTimeOfDay& time, const WString& message) {
  char prefix[64];
  // 9:05:07 and 42 ms gives "09:05:07:042 ::  ".
  std::snprintf(prefix, sizeof prefix, "%.2d:%.2d:%.2d:%.3d ::  ", time.hour, time.minute, time.second,
                time.millisecond);
  return AsciiToWide(prefix) + message;
}

WString DiagnosticLog::FilePath() const {
  const char16_t separator = files_.Separator();
  return files_.LogRoot() + u"LOG" + separator + kFixedName + u".log";
}

void DiagnosticLog::Write(WString message) {
  WString line = FormatLine(clock_.LocalTime(), message);
  // The conversion stops at the first terminator, as a C string would.
  const size_t terminator = line.find(u'\0');
  if (terminator != WString::npos) line.resize(terminator);
  const std::string bytes = codepage_.ToAnsi(line);

  // Covers check, folder creation and append, so threads sharing this log take turns.
  std::lock_guard<std::mutex> lock(writeMutex_);
  const WString path = FilePath();
  if (!files_.Exists(path)) {
    const WString folder = files_.LogRoot() + u"LOG";
    if (!files_.IsDirectory(folder)) files_.MakeDirectory(folder);
  }
  files_.AppendLine(path, bytes);
}
