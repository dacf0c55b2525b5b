#pragma once

#include <functional>
#include <mutex>
#include <vector>

#include "platform/process_runner.h"

// Runs a test-given function in place of the process; the launch is recorded.
class FakeProcessRunner : public ProcessRunner {
 public:
  using Behaviour = std::function<std::optional<ProcessEnd>(const ProcessLaunch&)>;
  void SetBehaviour(Behaviour behaviour) { behaviour_ = std::move(behaviour); }
  void SetKillSucceeds(bool succeeds) { killSucceeds_ = succeeds; }

  std::optional<ProcessEnd> RunCapturingErrorStream(const ProcessLaunch& launch) override {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      launches_.push_back(launch);
    }
    return behaviour_ ? behaviour_(launch) : std::optional<ProcessEnd>(ProcessEnd());
  }
  bool KillAllBurners() override {
    ++kills_;
    return killSucceeds_;
  }

  std::vector<ProcessLaunch> Launches() {
    std::lock_guard<std::mutex> lock(mutex_);
    return launches_;
  }
  int Kills() const { return kills_; }

 private:
  std::mutex mutex_;
  Behaviour behaviour_;
  bool killSucceeds_ = true;
  std::vector<ProcessLaunch> launches_;
  int kills_ = 0;
};
