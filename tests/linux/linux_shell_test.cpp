// Debug lines of the Linux shell: silent unless GLib's debug log is asked for.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "platform/linux/shell.h"

namespace {

// What one debug line prints on stdout and stderr together, with
// G_MESSAGES_DEBUG set to `debugDomains` (nullptr: unset). Run in a child
// process, whose output streams are a pipe and whose environment is its own.
std::string PrintedByDebugOutput(const char* debugDomains) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return "pipe failed";
  const pid_t child = fork();
  if (child == 0) {
    dup2(pipeEnds[1], STDOUT_FILENO);
    dup2(pipeEnds[1], STDERR_FILENO);
    close(pipeEnds[0]);
    if (debugDomains != nullptr) {
      setenv("G_MESSAGES_DEBUG", debugDomains, 1);
    } else {
      unsetenv("G_MESSAGES_DEBUG");
    }
    LinuxShell().DebugOutput(u"PASS!");
    _exit(0);
  }
  close(pipeEnds[1]);
  std::string printed;
  char buffer[256];
  for (ssize_t got; (got = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) printed.append(buffer, got);
  close(pipeEnds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  return printed;
}

TEST(LinuxShell, DebugLinesAppearOnlyWhenGLibsDebugLogIsAskedFor) {
  struct Case {
    const char* debugDomains;
    bool shown;
  };
  for (const Case& c : {Case{nullptr, false}, Case{"", false}, Case{"SomeOtherProgram", false},
                        Case{"HT40QUpdater", true}, Case{"all", true}}) {
    const std::string printed = PrintedByDebugOutput(c.debugDomains);
    SCOPED_TRACE(c.debugDomains != nullptr ? c.debugDomains : "(unset)");
    if (c.shown) {
      EXPECT_NE(printed.find("PASS!"), std::string::npos) << printed;
    } else {
      EXPECT_EQ(printed, "");
    }
  }
}

}  // namespace
