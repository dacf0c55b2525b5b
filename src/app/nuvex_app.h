// The application object: the single-copy rule, ModuleDirectory, the text
// engine, the modal run of the main dialog and the help document.
#pragma once

#include "base/diagnostic_log.h"
#include "base/process_values.h"
#include "platform/platform.h"

// Logged when the single-copy lock could not be made anywhere; the program runs regardless.
inline const WString kLockFailedLine = u"STEP InstanceLock: a single copy could not be ensured";
// Shown by a copy started while another copy, its window perhaps closed, still
// follows a burner: without it the owner would see nothing happen for minutes,
// and might unplug the device in the middle of the write.
inline const WString kStillWritingText =
    u"An update is still being written to the device. The updater closes by itself when it ends.";

class CNuvexApp {
 public:
  explicit CNuvexApp(Platform& platform);

  // Both return paths (second copy, normal run) are followed by ExitInstance.
  bool InitInstance();
  int ExitInstance();
  // The help command: Help/Help.pdf below ModuleDirectory, quiet when missing.
  void OnHelp();

 private:
  Platform& platform_;
  ProcessValues values_;
  DiagnosticLog log_;
  bool lockHeld_ = false;
  bool textEngineStarted_ = false;
};

// The whole run of the program on one platform; returns the process exit code.
int RunUpdater(Platform& platform);
