// One copy per user, whatever environment each start sees.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <memory>
#include <string>

#include "platform/linux/instance_lock.h"
#include "temp_folder.h"

namespace {

// A lock made with XDG_RUNTIME_DIR and XDG_STATE_HOME as given ("" unsets).
std::unique_ptr<LinuxInstanceLock> LockIn(const std::string& runtime, const std::string& state) {
  const auto set = [](const char* name, const std::string& value) {
    if (value.empty())
      unsetenv(name);
    else
      setenv(name, value.c_str(), 1);
  };
  const std::string oldRuntime = getenv("XDG_RUNTIME_DIR") ? getenv("XDG_RUNTIME_DIR") : "";
  const std::string oldState = getenv("XDG_STATE_HOME") ? getenv("XDG_STATE_HOME") : "";
  set("XDG_RUNTIME_DIR", runtime);
  set("XDG_STATE_HOME", state);
  auto lock = std::make_unique<LinuxInstanceLock>();
  set("XDG_RUNTIME_DIR", oldRuntime);
  set("XDG_STATE_HOME", oldState);
  return lock;
}

std::string TestName() { return "ht40q lock test " + std::to_string(getpid()); }

// A start from a desktop session (with a runtime folder) and one from a plain
// shell (without) find each other.
TEST(LinuxInstanceLock, OneCopyPerUserWhateverTheEnvironment) {
  TempFolder temp;
  ASSERT_EQ(mkdir((temp.Path() + "/runtime").c_str(), 0700), 0);
  const WString name = Utf8ToUtf16(TestName());
  const auto first = LockIn(temp.Path() + "/runtime", temp.Path() + "/state-one");
  const auto second = LockIn("", temp.Path() + "/state-two");
  EXPECT_EQ(first->Acquire(name), InstanceLock::Result::kAcquired);
  EXPECT_EQ(second->Acquire(name), InstanceLock::Result::kAlreadyExists);
  first->Release();
  EXPECT_EQ(second->Acquire(name), InstanceLock::Result::kAcquired);
  second->Release();
  unlink(("/tmp/ht40q-updater-" + std::to_string(getuid()) + "/" + TestName() + ".lock").c_str());
}

// Another local user who listens on the socket's name first, even with its
// backlog full so that nobody can connect to ask who holds it, does not keep this
// user's copy from starting; this user's second copy is still told of the first.
TEST(LinuxInstanceLock, AnotherUsersSocketOfTheNameIsPassedOver) {
  if (geteuid() != 0) GTEST_SKIP() << "only root can listen as another user";
  for (const bool backlogFull : {false, true}) {
    SCOPED_TRACE(backlogFull ? "backlog full" : "backlog free");
    // Named before the fork: the name holds this process's id.
    const std::string name = TestName();
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t squatter = fork();
    if (squatter == 0) {
      sockaddr_un address{};
      address.sun_family = AF_UNIX;
      const std::string key = name + " " + std::to_string(getuid());
      key.copy(address.sun_path + 1, sizeof address.sun_path - 1);
      const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + key.size());
      const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
      bool listening = setuid(65534) == 0 && bind(fd, reinterpret_cast<sockaddr*>(&address), length) == 0 &&
                       listen(fd, backlogFull ? 0 : 4) == 0;
      // Connections nobody accepts, until the socket takes no more.
      while (listening && backlogFull) {
        const int client = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
        if (connect(client, reinterpret_cast<sockaddr*>(&address), length) != 0) {
          listening = errno == EAGAIN;
          break;
        }
      }
      [[maybe_unused]] const ssize_t told = write(ready[1], listening ? "y" : "n", 1);
      pause();
      _exit(0);
    }
    char answer = 0;
    ASSERT_EQ(read(ready[0], &answer, 1), 1);
    TempFolder temp;
    ASSERT_EQ(mkdir((temp.Path() + "/runtime").c_str(), 0700), 0);
    const auto lock = LockIn(temp.Path() + "/runtime", temp.Path() + "/state");
    const auto second = LockIn(temp.Path() + "/runtime", temp.Path() + "/state");
    EXPECT_EQ(answer, 'y');
    EXPECT_EQ(lock->Acquire(Utf8ToUtf16(name)), InstanceLock::Result::kAcquired);
    EXPECT_EQ(second->Acquire(Utf8ToUtf16(name)), InstanceLock::Result::kAlreadyExists);
    lock->Release();
    kill(squatter, SIGKILL);
    waitpid(squatter, nullptr, 0);
    close(ready[0]);
    close(ready[1]);
  }
}

}  // namespace
