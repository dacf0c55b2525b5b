#pragma once

#include <mutex>

#include "platform/machine_hold.h"

// A logind block inhibitor, taken on the system bus, held as the descriptor
// logind hands back and given up by closing it: the kernel closes it too when
// the program ends, however it ends. Where policy refuses to block shutdown,
// sleep and idle alone are held; without logind nothing is.
class LinuxMachineHold : public MachineHold {
 public:
  HoldResult Begin(const WString& who, const WString& why) override;
  void End() override;

 private:
  std::mutex mutex_;
  int holds_ = 0;
  int inhibitor_ = -1;
  HoldResult result_;
};
