/*
 * Stamps a message with the local time, converts it to bytes and appends it to a log file below
 * the platform's log root. The root check, folder creation, rotation and append run under one
 * mutex, so two threads sharing a writer cannot both rotate the file.
 */
#include "base/diagnostic_log.h"

#include <cstdio>

#include "base/fixed_names.h"

// Copies keep the Writer alive, but it only refers to the clock, files and codepage, which must
// outlive the last copy.
DiagnosticLog::DiagnosticLog(Clock& clock, Files& files, Codepage& codepage)
    : writer_(new Writer{clock, files, codepage, {}}) {}

WString DiagnosticLog::FormatLine(const LocalTimeOfDay& time, const WString& message) {
  char prefix[64];
  std::snprintf(prefix, sizeof prefix, "%.2d:%.2d:%.2d:%.3d ::  ", time.hour, time.minute, time.second,
                time.millisecond);
  return AsciiToWide(prefix) + message;
}

WString DiagnosticLog::FilePath() const {
  Files& files = writer_->files;
  const WString root = files.LogRoot();
  // Without this test an empty root would yield a relative path.
  return root.empty() ? WString() : root + u"LOG" + files.Separator() + kFixedName + u".log";
}

WString DiagnosticLog::OldFilePath() const {
  const WString path = FilePath();
  return path.empty() ? WString() : path + u".old";
}

// The message is taken by value, as every caller hands over a line of its own making.
void DiagnosticLog::Write(WString message) {  // NOLINT(performance-unnecessary-value-param)
  Writer& writer = *writer_;
  WString line = FormatLine(writer.clock.LocalTime(), message);
  // The conversion stops at the first terminator, as a C string would.
  const size_t terminator = line.find(u'\0');
  if (terminator != WString::npos) line.resize(terminator);
  const std::string bytes = writer.codepage.ToAnsi(line);

  // The time was taken before this lock, so lines from competing threads can land slightly out of
  // time order.
  std::lock_guard<std::mutex> lock(writer.mutex);
  const WString root = writer.files.LogRoot();
  if (root.empty()) return;
  const WString path = FilePath();
  if (!writer.files.Exists(path)) {
    const WString folder = root + u"LOG";
    if (!writer.files.IsDirectory(folder)) writer.files.MakeDirectory(folder);
  } else if (writer.files.FileSize(path) >= kRotationSize) {
    // The size is tested before appending, so a file can pass 1048576 bytes by its last line.
    writer.files.RenameOver(path, OldFilePath());
  }
  writer.files.AppendLine(path, bytes);
}
