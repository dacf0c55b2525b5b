#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/wtext.h"

struct ProcessLaunch {
  WString program;                 // full path, without the ".exe" that Windows supplies
  WString commandLine;             // the exact command line, used where the platform takes one
  std::vector<WString> arguments;  // the same arguments as a vector, for platforms that start without a shell
};

class ProcessRunner {
 public:
  virtual ~ProcessRunner() = default;
  // Runs to its end, draining the error stream meanwhile; nullopt when it could not be started.
  virtual std::optional<std::string> RunCapturingErrorStream(const ProcessLaunch& launch) = 0;
  // Ends every burner process; true when the kill request could be made.
  virtual bool KillAllBurners() = 0;
};
