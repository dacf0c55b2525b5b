// Keeps the machine up while a burner writes the device: a sleep, an idle
// suspend, a closed lid, a shutdown or a log-off in the middle of a write would
// cut the device off half written.
//
// Threads. Begin and End of one hold are called on one thread, any thread (the
// burner's worker). Holds may overlap; the machine is free again when the last
// one has ended.
#pragma once

#include "platform/wtext.h"

enum class HoldExtent {
  kSleepAndShutdown,  // no sleep, suspend, shutdown or log-off
  kSleepOnly,         // the system refused to hold off shutdown; sleep and idle suspend are held off
  kNone,              // nothing could be held
};

struct HoldResult {
  HoldExtent extent = HoldExtent::kNone;
  WString reason;  // why the extent is less than the whole, in the system's words
};

class MachineHold {
 public:
  virtual ~MachineHold() = default;
  // `who` is the program's name and `why` a sentence for the owner, both shown
  // where the system lists what keeps it up. Any thread (the burner's worker).
  virtual HoldResult Begin(const WString& who, const WString& why) = 0;
  // On the thread that began the hold.
  virtual void End() = 0;
};
