#pragma once

#include <sys/types.h>

#include <mutex>
#include <set>
#include <string>

#include "platform/process_runner.h"

// Starts programs with an argument vector (never through a shell), each in a
// process group of its own so that the kill reaches its children too.
//
// The burner lock is a file in the user's own state folder. Each program gets
// it as descriptor 3, holding a shared flock: the lock lives as long as the
// program and whatever it hands the descriptor on to, and no longer, whatever
// becomes of this program. A burner runs while anyone holds it.
class LinuxProcessRunner : public ProcessRunner {
 public:
  static constexpr int kBurnerLockDescriptor = 3;

  // The burner lock in the user's state folder.
  LinuxProcessRunner();
  // The burner lock at this path; its folder must be the user's own.
  explicit LinuxProcessRunner(std::string burnerLockFile) : burnerLock_(std::move(burnerLockFile)) {}

  std::optional<ProcessEnd> RunCapturingErrorStream(const ProcessLaunch& launch, const OutputSink& output) override;
  bool AnyBurnerRunning() override;
  bool KillAllBurners() override;

 private:
  // The lock file, opened; -1 where no private folder can hold it (the burner
  // then runs without the lock, and no other copy can see it).
  int OpenBurnerLock() const;

  std::string burnerLock_;
  std::mutex mutex_;
  std::set<pid_t> groups_;
};
