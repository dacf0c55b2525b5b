// How a burner run ended, and whether that is a successful update.
#pragma once

#include <optional>

#include "platform/process_runner.h"
#include "update/update_failure.h"

enum class BurnerRunState {
  kNone,        // no result of the current run yet (or no run)
  kEnded,       // the burner ran to its end
  kNotStarted,  // the burner could not be started
};

struct BurnerResult {
  BurnerRunState state = BurnerRunState::kNone;
  ProcessEnd end;          // for kEnded
  bool errorWord = false;  // for kEnded: an error word anywhere in its error stream
};

// A run succeeds only when the burner ended by itself with exit code 0 and wrote
// none of the error words; the error words decide first.
std::optional<UpdateFailure> JudgeBurner(const BurnerResult& result);
