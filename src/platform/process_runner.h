// Threads: each call says which threads may make it. A burner runs on a worker
// of its own, and a stale one may still run beside the current one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "platform/wtext.h"

struct ProcessLaunch {
  WString program;                 // full path, without the ".exe" that Windows supplies
  WString commandLine;             // the exact command line, used where the platform takes one
  std::vector<WString> arguments;  // the same arguments as a vector, for platforms that start without a shell
};

// How a started program ended.
struct ProcessEnd {
  // Killed by a signal (POSIX) or ended by an exception status, 0xC0000000 or above (Windows).
  bool abnormal = false;
  // The code a program that ended by itself returned; for an abnormal end, the
  // signal number (POSIX) or the exception status (Windows).
  uint32_t exitCode = 0;
  // How it ended could not be read (a failed wait, an exit code that cannot be
  // read or still reads as running): never taken for a good end.
  bool unread = false;
};

class ProcessRunner {
 public:
  // Receives the error stream's bytes in order, as they arrive, on the running thread.
  using OutputSink = std::function<void(const char* bytes, size_t size)>;

  virtual ~ProcessRunner() = default;
  // Runs to its end, handing the error stream to `output` meanwhile; nullopt when it could
  // not be started. The program gets only its standard streams and the burner lock: no
  // other handle of this program, default signal handling, this program's environment
  // and current directory. Any thread, several at once: the burners' workers.
  virtual std::optional<ProcessEnd> RunCapturingErrorStream(const ProcessLaunch& launch, const OutputSink& output) = 0;
  // Whether any burner of this user still runs, whoever started it: every program run
  // above carries the burner lock for as long as it (or a child it handed the lock
  // to) lives, also when the copy of this program that started it has ended.
  // UI thread only, while workers may be inside RunCapturingErrorStream.
  virtual bool AnyBurnerRunning() = 0;
  // Ends every burner process; true when the kill request could be made. UI thread
  // only, while workers may be inside RunCapturingErrorStream.
  virtual bool KillAllBurners() = 0;
};
