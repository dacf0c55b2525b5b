#pragma once

#include <string>

#include "platform/process_runner.h"

// CreateProcessW with the exact command line and the program's full path; the
// kill is the system's own taskkill, started by its full path.
//
// The burner lock is a named mutex in the session's namespace, never owned:
// only its existence counts. Each program started gets an inheritable handle to
// it, and this program closes its own as soon as the program is started, so the
// mutex lives as long as the program and whatever it hands the handle on to, and
// no longer, whatever becomes of this program. A burner runs while it exists.
class Win32ProcessRunner : public ProcessRunner {
 public:
  // The program's own burner lock.
  Win32ProcessRunner() = default;
  // A burner lock of this name, so that tests never see the burners of another run in the same session.
  explicit Win32ProcessRunner(std::wstring burnerLockName) : burnerLock_(std::move(burnerLockName)) {}

  std::optional<ProcessEnd> RunCapturingErrorStream(const ProcessLaunch& launch, const OutputSink& output) override;
  bool AnyBurnerRunning() override;
  bool KillAllBurners() override;

 private:
  std::wstring burnerLock_ = L"Local\\HT40Q Updater burner lock";
};
