// What a burner wrote, read back from the diagnostic log the fake files hold:
// the program keeps a burner's error stream nowhere but in its run's log line.
#pragma once

#include <string>

#include "platform/fake/files.h"

// The text after the last run's "->>>> ", up to the next time-stamped line or
// the log's end, with the text's own line feeds as the burner wrote them (the
// log's text mode writes each as CR LF). A log without a burner line gives a
// text that says so, which no burner in the tests writes.
inline std::string LoggedBurnerOutput(FakeFiles& files, const WString& logPath) {
  const std::string log = files.Content(logPath);
  const size_t marker = log.rfind("->>>> ");
  if (marker == std::string::npos) return "<no burner line>";
  const size_t start = marker + 6;
  // A time stamp "hh:mm:ss:mmm ::  " opens every line the log writes itself.
  constexpr size_t kStampLength = 17;
  for (size_t end = log.find("\r\n", start); end != std::string::npos; end = log.find("\r\n", end + 2)) {
    const size_t next = end + 2;
    if (next == log.size() || (next + kStampLength <= log.size() && log.compare(next + 12, 5, " ::  ") == 0)) {
      std::string output;
      for (size_t i = start; i < end; ++i)
        if (log.compare(i, 2, "\r\n") != 0) output += log[i];
      return output;
    }
  }
  return "<unterminated burner line>";
}
