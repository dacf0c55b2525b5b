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

// How a started program ended.
struct ProcessEnd {
  std::string errorStream;  // everything it wrote to its error stream
  // Killed by a signal (POSIX) or ended by an exception status, 0xC0000000 or above (Windows);
  // a program that calls exit, with whatever code, ended normally.
  bool abnormal = false;
};

class ProcessRunner {
 public:
  virtual ~ProcessRunner() = default;
  // Runs to its end, draining the error stream meanwhile; nullopt when it could not be started.
  virtual std::optional<ProcessEnd> RunCapturingErrorStream(const ProcessLaunch& launch) = 0;
  // Ends every burner process; true when the kill request could be made.
  virtual bool KillAllBurners() = 0;
};
