#pragma once

#include "platform/process_runner.h"

// CreateProcessW with the exact command line; the kill is TASKKILL through the system's cmd.exe.
class Win32ProcessRunner : public ProcessRunner {
 public:
  std::optional<ProcessEnd> RunCapturingErrorStream(const ProcessLaunch& launch) override;
  bool KillAllBurners() override;
};
