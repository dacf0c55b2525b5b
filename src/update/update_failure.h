// Why an update failed: one cause per way it can end badly, each with the line
// the diagnostic log gets and the line the owner reads under "Update Fail".
#pragma once

#include "platform/wtext.h"

enum class FailureCause {
  kBurnerErrorWord,        // the burner wrote one of the error words
  kBurnerExitCode,         // the burner ended with an exit code other than 0 (detail: the code)
  kBurnerEndedAbnormally,  // the burner crashed or was killed
  kBurnerEndUnread,        // how the burner ended could not be read
  kBurnerNotStarted,       // the burner program could not be started
  kBurnerStillRunning,     // a burner of an earlier update still runs
  kFirmwareFileGone,       // the chosen file is no longer a readable file (detail: its path)
  kDongleRemoved,
  kHeadsetRemoved,
  kDongleTimeLimit,
  kHeadsetTimeLimit,
  kNoDevice,  // the update was started with no device
};

struct UpdateFailure {
  FailureCause cause;
  WString detail;  // the exit code or the path, for the causes that name one
};

WString FailureLogLine(const UpdateFailure& failure);
// "Update Fail", then why in plain words, then where the log lies.
WString FailureMessage(const UpdateFailure& failure, const WString& logPath);
