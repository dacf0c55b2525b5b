/*
 * Turns a run's result into the first failure cause that fits, or none for success. The order
 * matters: the exit code is compared only after the end has proved readable and normal.
 */
#include "update/burner_verdict.h"

#include <string>

std::optional<UpdateFailure> JudgeBurner(const BurnerResult& result) {
  // A result still at kNone is judged as not started too.
  if (result.state != BurnerRunState::kEnded) return UpdateFailure{FailureCause::kBurnerNotStarted, WString()};
  if (result.errorWord) return UpdateFailure{FailureCause::kBurnerErrorWord, WString()};
  if (result.end.unread) return UpdateFailure{FailureCause::kBurnerEndUnread, WString()};
  if (result.end.abnormal) return UpdateFailure{FailureCause::kBurnerEndedAbnormally, WString()};
  if (result.end.exitCode != 0)
    return UpdateFailure{FailureCause::kBurnerExitCode, AsciiToWide(std::to_string(result.end.exitCode))};
  return std::nullopt;
}
