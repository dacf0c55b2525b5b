#pragma once

#include "platform/process_runner.h"

// CreateProcessW with the exact command line and the program's full path; the
// kill is the system's own taskkill, started by its full path.
class Win32ProcessRunner : public ProcessRunner {
 public:
  std::optional<ProcessEnd> RunCapturingErrorStream(const ProcessLaunch& launch, const OutputSink& output) override;
  bool KillAllBurners() override;
};
