// The diagnostic log as the fake files hold it, read back into its messages.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/fake/files.h"

inline const WString kLogPath = u"C:\\LOG\\Corvane HT40Q Xbox Headset Updater_Config.log";

// The log's messages without their time prefix "hh:mm:ss:mmm ::  ". A message
// with line ends of its own goes on in lines without the prefix, which come out
// as they are. Every line ends in CRLF; a last line without one is a failure.
inline std::vector<std::string> LogMessages(FakeFiles& files) {
  const std::string content = files.Content(kLogPath);
  std::vector<std::string> messages;
  for (size_t start = 0; start < content.size();) {
    size_t end = content.find("\r\n", start);
    if (end == std::string::npos) {
      ADD_FAILURE() << "unterminated last log line: " << content.substr(start);
      end = content.size();
    }
    const std::string line = content.substr(start, end - start);
    const bool prefixed = line.size() >= 17 && line.compare(12, 5, " ::  ") == 0;
    messages.push_back(prefixed ? line.substr(17) : line);
    start = end + 2;
  }
  return messages;
}
