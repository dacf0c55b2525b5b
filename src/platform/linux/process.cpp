#include "platform/linux/process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <utility>
#include <vector>

#include "platform/linux/files.h"
#include "platform/linux/private_folder.h"

extern char** environ;

namespace {

// How long the reader sleeps while the program neither writes nor ends.
constexpr int kIdlePollMs = 50;

// Reads what was written into the stream file since `offset` and hands it on. The
// bytes read are punched out of the file, so a burner that writes without end
// costs no memory here: the file only seems to grow.
void DrainStream(int fd, off_t& offset, const ProcessRunner::OutputSink& output) {
  char buffer[65536];
  for (;;) {
    const ssize_t n = pread(fd, buffer, sizeof buffer, offset);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    output(buffer, static_cast<size_t>(n));
    fallocate(fd, FALLOC_FL_PUNCH_HOLE | FALLOC_FL_KEEP_SIZE, offset, n);
    offset += n;
  }
}

// Waits for the child to end, draining its stream meanwhile; returns its wait
// status, or nullopt when the end could not be read: a child the system reaped
// itself (this program started by a parent that ignores SIGCHLD) leaves no status.
std::optional<int> WaitDraining(pid_t child, int stream, const ProcessRunner::OutputSink& output) {
  // A process descriptor wakes the reader the moment the child ends; without one
  // (an old kernel) the idle poll alone paces the loop.
  const int process = static_cast<int>(syscall(SYS_pidfd_open, child, 0));
  off_t offset = 0;
  int status = 0;
  bool read = true;
  for (;;) {
    DrainStream(stream, offset, output);
    const pid_t ended = waitpid(child, &status, WNOHANG);
    if (ended == child) break;
    if (ended < 0 && errno != EINTR) {
      read = false;
      break;
    }
    if (process >= 0) {
      pollfd wait{process, POLLIN, 0};
      poll(&wait, 1, kIdlePollMs);
    } else {
      usleep(kIdlePollMs * 1000);
    }
  }
  DrainStream(stream, offset, output);
  if (process >= 0) close(process);
  if (!read) return std::nullopt;
  return status;
}

}  // namespace

LinuxProcessRunner::LinuxProcessRunner() {
  const std::string state = WideToNative(LinuxFiles().LogRoot());
  if (!state.empty()) burnerLock_ = state + "ht40q-updater-burner.lock";
}

int LinuxProcessRunner::OpenBurnerLock() const {
  if (burnerLock_.empty()) return -1;
  const std::string folder = burnerLock_.substr(0, burnerLock_.rfind('/'));
  if (!IsPrivateFolder(folder)) LinuxFiles().MakeDirectory(NativeToWide(folder));
  if (!IsPrivateFolder(folder)) return -1;
  return open(burnerLock_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
}

bool LinuxProcessRunner::AnyBurnerRunning() {
  const int lock = OpenBurnerLock();
  if (lock < 0) return false;
  // Every burner holds the lock shared, so only when none runs can it be taken whole.
  const bool held = flock(lock, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  close(lock);
  return held;
}

std::optional<ProcessEnd> LinuxProcessRunner::RunCapturingErrorStream(const ProcessLaunch& launch,
                                                                      const OutputSink& output) {
  // The error stream is an anonymous file, not a pipe: it never fills up, and it stays
  // writable when this program ends first, so a burner left running is never broken.
  const int stream = memfd_create("burnPy error stream", MFD_CLOEXEC);
  if (stream < 0) return std::nullopt;
  // Shared, so that another copy's look at the lock never keeps a burner from starting.
  int burnerLock = OpenBurnerLock();
  if (burnerLock >= 0) {
    int locked;
    while ((locked = flock(burnerLock, LOCK_SH)) != 0 && errno == EINTR) {
    }
    if (locked != 0) {
      close(burnerLock);
      burnerLock = -1;
    }
  }

  // A clean start: the standard streams, the burner lock and nothing else of this
  // program, every signal at its default (GLib ignores SIGPIPE) and none blocked.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, stream, STDERR_FILENO);
  if (burnerLock >= 0) posix_spawn_file_actions_adddup2(&actions, burnerLock, kBurnerLockDescriptor);
  posix_spawn_file_actions_addclosefrom_np(&actions, burnerLock >= 0 ? kBurnerLockDescriptor + 1 : STDERR_FILENO + 1);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t all;
  sigset_t none;
  sigfillset(&all);
  sigemptyset(&none);
  posix_spawnattr_setsigdefault(&attributes, &all);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  posix_spawnattr_setpgroup(&attributes, 0);

  const std::string program = WideToNative(launch.program);
  std::vector<std::string> arguments{program};
  for (const auto& argument : launch.arguments) arguments.push_back(WideToNative(argument));
  std::vector<char*> argv;
  argv.reserve(arguments.size() + 1);
  for (auto& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);

  pid_t child = 0;
  const int spawned = posix_spawn(&child, program.c_str(), &actions, &attributes, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  // From here the program alone holds the lock; it goes when the program's last copy of it does.
  if (burnerLock >= 0) close(burnerLock);
  if (spawned != 0) {
    close(stream);
    return std::nullopt;
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    groups_.insert(child);
  }
  const std::optional<int> status = WaitDraining(child, stream, output);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    groups_.erase(child);
  }
  close(stream);
  if (!status) return ProcessEnd{false, 0, true};
  if (WIFSIGNALED(*status)) return ProcessEnd{true, static_cast<uint32_t>(WTERMSIG(*status))};
  return ProcessEnd{false, static_cast<uint32_t>(WEXITSTATUS(*status))};
}

bool LinuxProcessRunner::KillAllBurners() {
  std::lock_guard<std::mutex> lock(mutex_);
  for (pid_t group : groups_) killpg(group, SIGKILL);
  return true;
}
