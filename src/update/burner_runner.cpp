#include "update/burner_runner.h"

#include <thread>

#include "update/burner_command.h"

struct BurnerRunShared {
  BurnerRunShared(ProcessRunner& p, Codepage& c, DiagnosticLog& l, ProcessValues& v)
      : processes(p), codepage(c), log(l), values(v) {}

  ProcessRunner& processes;
  Codepage& codepage;
  DiagnosticLog& log;
  ProcessValues& values;

  // Guards everything below and every worker write into ProcessValues.
  std::mutex mutex;
  uint64_t currentTag = 0;
  bool runnerGone = false;
  BurnerResult result;
};

namespace {

// What the burner wrote, from the ANSI code page, up to the first zero byte.
WString DecodeOutput(Codepage& codepage, std::string bytes) {
  const size_t zero = bytes.find('\0');
  if (zero != std::string::npos) bytes.resize(zero);
  return codepage.FromAnsi(bytes);
}

struct WorkerRun {
  uint64_t tag;
  ProcessLaunch launch;
  WString logPrefix;  // burnerProgram + burnerArguments as they were at the start
};

void RunBurnerWorker(const std::shared_ptr<BurnerRunShared>& shared, const WorkerRun& run);

}  // namespace

BurnerRunner::BurnerRunner(ProcessRunner& processes, Codepage& codepage, DiagnosticLog& log, ProcessValues& values,
                           WString moduleDirectory)
    : processes_(processes),
      log_(log),
      values_(values),
      moduleDirectory_(std::move(moduleDirectory)),
      shared_(std::make_shared<BurnerRunShared>(processes, codepage, log, values)) {}

BurnerRunner::~BurnerRunner() {
  std::lock_guard<std::mutex> lock(shared_->mutex);
  shared_->runnerGone = true;
}

void BurnerRunner::Start(UpdateType kind, const WString& chosenFile, const Probe& probe) {
  values_.burnerRunning.store(1, std::memory_order_release);
  const BurnerIds ids = ChooseBurnerIds(kind, probe);
  values_.burnerArguments = BurnerArgumentText(ids, chosenFile);
  values_.burnerProgram = kBurnerProgram;
  if (markerSet_) return;

  WorkerRun run{0, MakeBurnerLaunch(moduleDirectory_, ids, chosenFile),
                values_.burnerProgram + values_.burnerArguments};
  {
    std::lock_guard<std::mutex> lock(shared_->mutex);
    run.tag = ++shared_->currentTag;
    shared_->result = BurnerResult();
  }
  std::thread([shared = shared_, run = std::move(run)] { RunBurnerWorker(shared, run); }).detach();
  markerSet_ = true;
}

void BurnerRunner::ClearWorkerMarker() {
  std::lock_guard<std::mutex> lock(shared_->mutex);
  ++shared_->currentTag;
  shared_->result = BurnerResult();
  markerSet_ = false;
}

BurnerResult BurnerRunner::Result() const {
  std::lock_guard<std::mutex> lock(shared_->mutex);
  return shared_->result;
}

void BurnerRunner::Kill() { log_.Write(processes_.KillAllBurners() ? u"ShellExecute_OK" : u"ShellExecute_Fail"); }

namespace {

void RunBurnerWorker(const std::shared_ptr<BurnerRunShared>& shared, const WorkerRun& run) {
  const std::optional<ProcessEnd> end = shared->processes.RunCapturingErrorStream(run.launch);

  std::lock_guard<std::mutex> lock(shared->mutex);
  if (shared->runnerGone) return;
  const WString output = end ? DecodeOutput(shared->codepage, end->errorStream) : WString();
  const bool current = shared->currentTag == run.tag;
  // A burner that could not be started leaves burnerOutput as it was.
  if (current && end) shared->values.burnerOutput = output;
  shared->log.Write(run.logPrefix + u"->>>> " + output);
  if (!current) return;
  if (!end) {
    shared->result = BurnerResult{BurnerRunState::kNotStarted, kBurnerNotStartedLine};
  } else if (end->abnormal) {
    shared->result = BurnerResult{BurnerRunState::kEndedAbnormally, kBurnerAbnormalEndLine};
  } else {
    shared->result = BurnerResult{BurnerRunState::kFinished, WString()};
  }
  shared->values.burnerRunning.store(0, std::memory_order_release);
}

}  // namespace
