// Runs the burner on a worker thread, one worker per run, and hands its
// error-stream text to the update supervision through ProcessValues.
//
// Threads. Start, ClearWorkerMarker, Result and Kill run on the UI thread; the
// worker runs the burner and then, in one section under the runner's mutex,
// publishes burnerOutput, writes its log line and clears burnerRunning (release).
// The UI thread reads burnerRunning with acquire and burnerOutput only after it
// has seen 0. ClearWorkerMarker takes the same mutex to move the run tag on, so
// once it has returned a stale worker can no longer write into ProcessValues;
// it still writes its log line. The UI thread may write burnerOutput freely
// after ClearWorkerMarker, or after it has seen burnerRunning at 0.
//
// The published result (BurnerResult) is guarded by the same mutex and read
// through Result(). The log line names the program and arguments the worker
// was started with: a later Start while the marker is set changes
// burnerArguments but not what actually ran.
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
#include <mutex>

#include "app/diagnostic_log.h"
#include "app/process_values.h"
#include "mainwnd/page_model.h"
#include "platform/codepage.h"
#include "platform/process_runner.h"
#include "platform/wtext.h"

enum class BurnerRunState {
  kNone,             // no result of the current run yet (or no run)
  kFinished,         // the burner ran to its end; burnerOutput holds what it wrote
  kNotStarted,       // the burner could not be started; the update must fail
  kEndedAbnormally,  // the burner was killed or crashed; the update fails unless an error word already failed it
};

struct BurnerResult {
  BurnerRunState state = BurnerRunState::kNone;
  // For kNotStarted and kEndedAbnormally, the line the supervision logs before it fails the update.
  WString failureLine;
};

inline const WString kBurnerNotStartedLine = u"UpdateFall: RunBurnerWorker - burnPy could not be started";
inline const WString kBurnerAbnormalEndLine = u"UpdateFall: RunBurnerWorker - burnPy ended abnormally";

// The state a runner shares with its workers; defined in the .cpp.
struct BurnerRunShared;

class BurnerRunner {
 public:
  using Probe = std::function<bool(int pid, int vid)>;

  BurnerRunner(ProcessRunner& processes, Codepage& codepage, DiagnosticLog& log, ProcessValues& values,
               WString moduleDirectory);
  ~BurnerRunner();
  BurnerRunner(const BurnerRunner&) = delete;
  BurnerRunner& operator=(const BurnerRunner&) = delete;

  // Sets burnerRunning, burnerProgram and burnerArguments; starts a worker
  // for the file unless the worker marker is set (then the running worker's
  // result stands for this start too).
  void Start(UpdateType kind, const WString& chosenFile, const Probe& probe);

  // Clears the marker without waiting; a running worker becomes stale and
  // publishes nothing more. Also forgets the published result.
  void ClearWorkerMarker();
  bool WorkerMarkerSet() const { return markerSet_; }

  // The current run's result; read it after burnerRunning has been seen at 0.
  BurnerResult Result() const;

  // Ends every burner and logs whether the request could be made; does not wait.
  void Kill();

 private:
  ProcessRunner& processes_;
  DiagnosticLog& log_;
  ProcessValues& values_;
  WString moduleDirectory_;
  std::shared_ptr<BurnerRunShared> shared_;
  bool markerSet_ = false;
};
