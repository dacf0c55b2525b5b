#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "platform/process_runner.h"

// What a fake run does: the bytes it writes (as one piece, unless the test
// splits them) and how it ends; nullopt for a program that cannot be started.
struct FakeProcessRun {
  std::vector<std::string> pieces;
  ProcessEnd end;
};

// Runs a test-given function in place of the process; the launch is recorded.
class FakeProcessRunner : public ProcessRunner {
 public:
  using Behaviour = std::function<std::optional<FakeProcessRun>(const ProcessLaunch&)>;
  void SetBehaviour(Behaviour behaviour) { behaviour_ = std::move(behaviour); }
  void SetKillSucceeds(bool succeeds) { killSucceeds_ = succeeds; }
  // A burner another copy of the program started, and left running, holds the burner lock.
  void SetOtherCopysBurnerRuns(bool runs) { otherCopysBurner_ = runs; }

  std::optional<ProcessEnd> RunCapturingErrorStream(const ProcessLaunch& launch, const OutputSink& output) override {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      launches_.push_back(launch);
    }
    ++running_;
    const std::optional<FakeProcessRun> run = behaviour_ ? behaviour_(launch) : FakeProcessRun();
    --running_;
    if (!run) return std::nullopt;
    for (const std::string& piece : run->pieces) output(piece.data(), piece.size());
    return run->end;
  }
  bool AnyBurnerRunning() override { return otherCopysBurner_.load() || running_.load() > 0; }
  bool KillAllBurners() override {
    ++kills_;
    return killSucceeds_;
  }

  std::vector<ProcessLaunch> Launches() {
    std::lock_guard<std::mutex> lock(mutex_);
    return launches_;
  }
  int Kills() const { return kills_.load(); }

 private:
  std::mutex mutex_;
  Behaviour behaviour_;
  bool killSucceeds_ = true;
  std::vector<ProcessLaunch> launches_;
  // Read by tests from threads of their own while the program kills.
  std::atomic<int> kills_{0};
  std::atomic<int> running_{0};
  std::atomic<bool> otherCopysBurner_{false};
};
