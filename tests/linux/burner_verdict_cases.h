// The stand-in burner's scripts and the verdict each must get, on every platform's
// real process runner: exit code 0 and no error word is the only success.
#pragma once

#include <optional>

#include "update/update_failure.h"

struct VerdictCase {
  const char* script;
  std::optional<FailureCause> failure;  // nullopt: the update succeeds
  const char* detail;
};

inline const VerdictCase kVerdictCases[] = {
    {"text=Burn OK\\r\\n\n", std::nullopt, ""},
    {"", std::nullopt, ""},
    {"text=Error: device did not answer\n", FailureCause::kBurnerErrorWord, ""},
    {"text=Could not find the device\n", FailureCause::kBurnerErrorWord, ""},
    {"text=Traceback\\nAssertionError\n", FailureCause::kBurnerErrorWord, ""},
    // An error word after a zero byte still counts.
    {"text=Writing block 1\\0Error: write failed\n", FailureCause::kBurnerErrorWord, ""},
    // The error words decide first, whatever the exit code.
    {"text=Error: x\nexit=3\n", FailureCause::kBurnerErrorWord, ""},
    {"exit=1\n", FailureCause::kBurnerExitCode, "1"},
    {"text=Traceback (most recent call last):\\nException: device busy\\n\nexit=1\n", FailureCause::kBurnerExitCode,
     "1"},
    {"text=ERROR: flash write failed\nexit=2\n", FailureCause::kBurnerExitCode, "2"},
    {"exit=139\n", FailureCause::kBurnerExitCode, "139"},
    {"exit=255\n", FailureCause::kBurnerExitCode, "255"},
    {"text=Burning 40%\ndies=1\n", FailureCause::kBurnerEndedAbnormally, ""},
};
