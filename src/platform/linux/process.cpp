#include "platform/linux/process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <utility>
#include <vector>

extern char** environ;

namespace {

// Everything written into the file, from its start; the shared write position is left alone.
std::string ReadWhole(int fd) {
  std::string content;
  char buffer[65536];
  for (off_t offset = 0;;) {
    const ssize_t n = pread(fd, buffer, sizeof buffer, offset);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    content.append(buffer, static_cast<size_t>(n));
    offset += n;
  }
  return content;
}

}  // namespace

std::optional<ProcessEnd> LinuxProcessRunner::RunCapturingErrorStream(const ProcessLaunch& launch) {
  // The error stream is an anonymous file, not a pipe: it never fills up, and it stays
  // writable when this program ends first, so a burner left running is never broken.
  const int stream = memfd_create("burnPy error stream", MFD_CLOEXEC);
  if (stream < 0) return std::nullopt;

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, stream, STDERR_FILENO);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
  posix_spawnattr_setpgroup(&attributes, 0);

  const std::string program = WideToNative(launch.program);
  std::vector<std::string> arguments{program};
  for (const auto& argument : launch.arguments) arguments.push_back(WideToNative(argument));
  std::vector<char*> argv;
  for (auto& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);

  pid_t child = 0;
  const int spawned = posix_spawn(&child, program.c_str(), &actions, &attributes, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  if (spawned != 0) {
    close(stream);
    return std::nullopt;
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    groups_.insert(child);
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    groups_.erase(child);
  }
  std::string output = ReadWhole(stream);
  close(stream);
  return ProcessEnd{std::move(output), WIFSIGNALED(status)};
}

bool LinuxProcessRunner::KillAllBurners() {
  std::lock_guard<std::mutex> lock(mutex_);
  for (pid_t group : groups_) killpg(group, SIGKILL);
  return true;
}
