#include "update/burner_runner.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "base/fixed_names.h"
#include "update/burner_command.h"
#include "update/burner_error_stream.h"

// Workers keep this block alive through their shared_ptr, but not the objects it refers to. That
// is why a worker looks at runnerGone before it touches the codepage, the log or the values at its
// end.
struct BurnerRunShared {
  BurnerRunShared(ProcessRunner& p, MachineHold& h, Codepage& c, DiagnosticLog& l, ProcessValues& v)
      : processes(p), hold(h), codepage(c), log(l), values(v) {}

  ProcessRunner& processes;
  MachineHold& hold;
  Codepage& codepage;
  DiagnosticLog& log;
  ProcessValues& values;

  // Guards everything below and every worker write into ProcessValues.
  std::mutex mutex;
  std::condition_variable workerEnded;
  // The first run gets tag 1; a ClearWorkerMarker then makes this 2, and the worker holding 1 no
  // longer matches.
  uint64_t currentTag = 0;
  // Counts stale workers too, since their burners may still be writing to a device.
  int runningWorkers = 0;
  bool runnerGone = false;
  BurnerResult result;
};

namespace {

struct WorkerRun {
  uint64_t tag;
  ProcessLaunch launch;
  WString logPrefix;  // the command's program and arguments
  WString holdReason;
};

// Where the system lists what keeps it up, the owner reads the program's name and this.
WString HoldReason(UpdateType kind) {
  return kind == DevHeadset ? u"Writing firmware to the headset. Do not switch off."
                            : u"Writing firmware to the dongle. Do not switch off.";
}

void RunBurnerWorker(const std::shared_ptr<BurnerRunShared>& shared, const WorkerRun& run);

// The update goes on whatever the system lets the program hold; the log says what was not held.
void LogHold(DiagnosticLog& log, const HoldResult& hold) {
  switch (hold.extent) {
    case HoldExtent::kSleepAndShutdown: return;
    case HoldExtent::kSleepOnly:
      log.Write(u"STEP MachineHold - sleep is held off during the burn, shutdown is not: " + hold.reason);
      return;
    case HoldExtent::kNone:
      log.Write(u"STEP MachineHold - the machine could not be kept awake during the burn: " + hold.reason);
      return;
  }
}

}  // namespace

BurnerRunner::BurnerRunner(ProcessRunner& processes, MachineHold& hold, Codepage& codepage, DiagnosticLog& log,
                           ProcessValues& values, WString moduleDirectory)
    : processes_(processes),
      log_(log),
      values_(values),
      moduleDirectory_(std::move(moduleDirectory)),
      shared_(std::make_shared<BurnerRunShared>(processes, hold, codepage, log, values)) {}

BurnerRunner::~BurnerRunner() {
  // Waits for a worker that is just publishing; one that takes the mutex later finds the flag set.
  std::lock_guard<std::mutex> lock(shared_->mutex);
  shared_->runnerGone = true;
}

void BurnerRunner::Start(UpdateType kind, const WString& chosenFile, const Probe& probe) {
  values_.burnerRunning.store(1, std::memory_order_release);
  BurnerCommand command = MakeBurnerCommand(moduleDirectory_, ChooseBurnerIds(kind, probe), chosenFile);
  WorkerRun run{0, std::move(command.launch), command.program + command.arguments, HoldReason(kind)};
  {
    std::lock_guard<std::mutex> lock(shared_->mutex);
    run.tag = ++shared_->currentTag;
    shared_->result = BurnerResult();
    ++shared_->runningWorkers;
  }
  std::thread([shared = shared_, run = std::move(run)] { RunBurnerWorker(shared, run); }).detach();
}

void BurnerRunner::ClearWorkerMarker() {
  std::lock_guard<std::mutex> lock(shared_->mutex);
  ++shared_->currentTag;
  shared_->result = BurnerResult();
}

BurnerResult BurnerRunner::Result() const {
  std::lock_guard<std::mutex> lock(shared_->mutex);
  return shared_->result;
}

bool BurnerRunner::BurnersRunning() const {
  std::lock_guard<std::mutex> lock(shared_->mutex);
  return shared_->runningWorkers > 0;
}

bool BurnerRunner::WaitForBurners(uint32_t milliseconds) const {
  std::unique_lock<std::mutex> lock(shared_->mutex);
  // The condition is tested before any waiting, so 0 milliseconds simply asks. The wait gives up
  // the mutex, without which no worker could lower the count.
  return shared_->workerEnded.wait_for(lock, std::chrono::milliseconds(milliseconds),
                                       [this] { return shared_->runningWorkers == 0; });
}

void BurnerRunner::Kill() { log_.Write(processes_.KillAllBurners() ? u"ShellExecute_OK" : u"ShellExecute_Fail"); }

namespace {

void RunBurnerWorker(const std::shared_ptr<BurnerRunShared>& shared, const WorkerRun& run) {
  BurnerErrorStream stream;
  LogHold(shared->log, shared->hold.Begin(kMessageCaption, run.holdReason));
  const std::optional<ProcessEnd> end = shared->processes.RunCapturingErrorStream(
      run.launch, [&stream](const char* bytes, size_t size) { stream.Append(bytes, size); });
  shared->hold.End();

  std::lock_guard<std::mutex> lock(shared->mutex);
  --shared->runningWorkers;
  shared->workerEnded.notify_all();
  if (shared->runnerGone) return;
  const WString output = end ? shared->codepage.FromAnsi(stream.KeptText()) : WString();
  const bool current = shared->currentTag == run.tag;
  shared->log.Write(run.logPrefix + u"->>>> " + output);
  if (!current) return;
  shared->result = end ? BurnerResult{BurnerRunState::kEnded, *end, stream.HasErrorWord()}
                       : BurnerResult{BurnerRunState::kNotStarted, ProcessEnd(), false};
  shared->values.burnerRunning.store(0, std::memory_order_release);
}

}  // namespace
