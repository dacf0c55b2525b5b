#pragma once

#include <sys/types.h>

#include <mutex>
#include <set>

#include "platform/process_runner.h"

// Starts programs with an argument vector (never through a shell), each in a
// process group of its own so that the kill reaches its children too.
class LinuxProcessRunner : public ProcessRunner {
 public:
  std::optional<ProcessEnd> RunCapturingErrorStream(const ProcessLaunch& launch, const OutputSink& output) override;
  bool KillAllBurners() override;

 private:
  std::mutex mutex_;
  std::set<pid_t> groups_;
};
