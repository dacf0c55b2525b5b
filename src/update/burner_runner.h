// Runs the burner on a worker thread, one worker per run, and hands how it
// ended to the update supervision through ProcessValues::burnerRunning and
// Result(); its error-stream text goes into the log line of its run. Each worker
// holds the machine up (no sleep, no shutdown) from just before its burner
// starts until the burner has ended, whatever becomes of the update or the
// window meanwhile.
//
// Threads. Start, ClearWorkerMarker, Result, BurnersRunning and Kill run on the
// UI thread; the worker runs the burner, taking its error stream in as it
// arrives, and then, in one section under the runner's mutex, publishes the
// result, writes its log line and clears burnerRunning (release). The UI thread
// reads burnerRunning with acquire and the result only after it has seen 0.
// ClearWorkerMarker takes the same mutex to move the run tag on, so once it has
// returned a stale worker can no longer publish a result or write into
// ProcessValues; it still writes its log line. The UI thread may write
// burnerRunning freely after ClearWorkerMarker, or after it has seen it at 0.
//
// Lifetime. Workers are never waited for. The mutex, the run tag and the
// published result live in a shared block the worker keeps alive; the
// destructor marks that block, and a worker whose burner ends afterwards
// touches nothing else (no log line, no ProcessValues). The ProcessRunner it is
// inside while the burner runs must outlive it (the platform lives for the run).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "base/diagnostic_log.h"
#include "base/process_values.h"
#include "base/update_type.h"
#include "platform/codepage.h"
#include "platform/machine_hold.h"
#include "platform/process_runner.h"
#include "platform/wtext.h"
#include "update/burner_verdict.h"

// The state a runner shares with its workers; defined in the .cpp.
struct BurnerRunShared;

class BurnerRunner {
 public:
  using Probe = std::function<bool(int pid, int vid)>;

  BurnerRunner(ProcessRunner& processes, MachineHold& hold, Codepage& codepage, DiagnosticLog& log,
               ProcessValues& values, WString moduleDirectory);
  ~BurnerRunner();
  BurnerRunner(const BurnerRunner&) = delete;
  BurnerRunner& operator=(const BurnerRunner&) = delete;

  // Sets burnerRunning and starts a worker for the file. The marker must be
  // clear: every run's outcome is taken, or the update failed, before the next
  // one starts.
  void Start(UpdateType kind, const WString& chosenFile, const Probe& probe);

  // Clears the marker without waiting; a running worker becomes stale and
  // publishes nothing more. Also forgets the published result.
  void ClearWorkerMarker();

  // The current run's result; read it after burnerRunning has been seen at 0.
  BurnerResult Result() const;

  // Whether a burner this runner started still runs, the current one or a stale one.
  bool BurnersRunning() const;
  // Waits until no burner this runner started runs, or `milliseconds` have
  // passed; true when none runs.
  bool WaitForBurners(uint32_t milliseconds) const;

  // Ends every burner and logs whether the request could be made; does not wait.
  void Kill();

 private:
  ProcessRunner& processes_;
  DiagnosticLog& log_;
  ProcessValues& values_;
  WString moduleDirectory_;
  std::shared_ptr<BurnerRunShared> shared_;
};
