// The logind inhibitor against python-dbusmock's logind on a system bus of the
// test's own: what an ordinary user's session gets, what policy refuses, and a
// machine without logind.
#include <fcntl.h>
#include <gio/gio.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "platform/linux/machine_hold.h"
#include "temp_folder.h"

// Checks the machine hold against a real bus daemon and a mock logind, both run as child
// processes. Each case starts a fresh bus, points DBUS_SYSTEM_BUS_ADDRESS at it and only then
// creates the hold. What the hold reports is compared with what logind itself lists, read over a
// separate connection, across two overlapping begins and their ends. The variable belongs to the
// whole process, so two such buses must not live at once.
extern char** environ;

namespace {

constexpr char kEverything[] = "shutdown:sleep:idle:handle-suspend-key:handle-hibernate-key:handle-lid-switch";
const WString kWhy = u"Writing firmware to the dongle. Do not switch off.";

// what, who, why, mode
using Inhibitor = std::tuple<std::string, std::string, std::string, std::string>;

// Starts a helper with its output silenced: the bus and the mock log every call.
pid_t Spawn(const std::vector<std::string>& words) {
  std::vector<char*> argv;
  for (const std::string& word : words) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawnp returns an error number instead of setting errno; -1 then marks a child that
  // never started, which Stop and Ready both check for.
  return spawned == 0 ? pid : -1;
}

void Stop(pid_t pid) {
  // kill with 0 would signal this process's whole group, and with -1 every process it may signal,
  // so a helper that never started must end here.
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
}

// A system bus of the test's own, named by DBUS_SYSTEM_BUS_ADDRESS while it
// lives, with logind on it when the test asks for it.
class PrivateSystemBus {
 public:
  // address_ is built from socket_, and socket_ from folder_, so the members must stay declared in
  // that order. The socket gets about 5 s (500 waits of 10 ms) to appear; a timeout shows only in
  // Ready.
  PrivateSystemBus() : socket_(folder_.File("system_bus_socket")), address_("unix:path=" + socket_) {
    daemon_ = Spawn({"dbus-daemon", "--session", "--nofork", "--nopidfile", "--address=" + address_});
    for (int i = 0; i < 500 && access(socket_.c_str(), F_OK) != 0; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    setenv("DBUS_SYSTEM_BUS_ADDRESS", address_.c_str(), 1);
  }
  ~PrivateSystemBus() {
    // logind goes before the bus it is connected to; the socket's folder is a member, so it
    // outlasts both.
    Stop(logind_);
    Stop(daemon_);
    unsetenv("DBUS_SYSTEM_BUS_ADDRESS");
  }
  PrivateSystemBus(const PrivateSystemBus&) = delete;
  PrivateSystemBus& operator=(const PrivateSystemBus&) = delete;

  bool Ready() const { return daemon_ > 0 && access(socket_.c_str(), F_OK) == 0; }

  // Starts the mock logind and waits until it answers.
  bool StartLogind(const std::string& parameters) {
    logind_ = Spawn({"/usr/bin/python3", "-m", "dbusmock", "--system", "--template",
                     UPDATER_SOURCE_DIR "/tests/linux/logind_policy.py", "--parameters", parameters});
    // Any answer counts as ready, even an empty list, because the optional is tested and not its
    // contents. The pauses alone add up to 20 s before it gives up.
    for (int i = 0; i < 1000; ++i) {
      if (Inhibitors()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }

  // What logind lists now; nullopt when it does not answer.
  std::optional<std::vector<Inhibitor>> Inhibitors() const {
    GDBusConnection* bus = g_dbus_connection_new_for_address_sync(
        address_.c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, nullptr);
    if (bus == nullptr) return std::nullopt;
    GVariant* reply = g_dbus_connection_call_sync(
        bus, "org.freedesktop.login1", "/org/freedesktop/login1", "org.freedesktop.login1.Manager", "ListInhibitors",
        nullptr, G_VARIANT_TYPE("(a(ssssuu))"), G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr);
    g_dbus_connection_close_sync(bus, nullptr, nullptr);
    g_object_unref(bus);
    if (reply == nullptr) return std::nullopt;
    std::vector<Inhibitor> listed;
    GVariantIter* entries = nullptr;
    g_variant_get(reply, "(a(ssssuu))", &entries);
    const gchar *what, *who, *why, *mode;
    guint32 uid, pid;
    // The & in the format lends pointers into the reply's data; emplace_back copies them into
    // strings before the reply is released. uid and pid are read because the format asks for them,
    // then dropped.
    while (g_variant_iter_next(entries, "(&s&s&s&suu)", &what, &who, &why, &mode, &uid, &pid))
      listed.emplace_back(what, who, why, mode);
    g_variant_iter_free(entries);
    g_variant_unref(reply);
    return listed;
  }

  // Waits until logind has seen the last inhibitor's descriptor closed.
  bool WaitUntilNoneListed() const {
    for (int i = 0; i < 500; ++i) {
      const auto listed = Inhibitors();
      // No answer is not taken for an empty list, so a logind that has died cannot pass for a
      // released hold.
      if (listed && listed->empty()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }

 private:
  TempFolder folder_;
  std::string socket_;
  std::string address_;
  pid_t daemon_ = -1;
  pid_t logind_ = -1;
};

TEST(LinuxMachineHold, HoldsWhatLogindAllowsForExactlyTheHoldsLife) {
  const struct {
    const char* label;
    const char* parameters;  // nullptr: no logind on the bus
    HoldExtent extent;
    const char* listedWhat;
    const char* reasonStart;
  } cases[] = {
      {"an ordinary session", "{}", HoldExtent::kSleepAndShutdown, kEverything, ""},
      {"policy keeps shutdown for administrators", "{\"RefuseShutdown\": true}", HoldExtent::kSleepOnly, "sleep:idle",
       "GDBus.Error:org.freedesktop.DBus.Error.AccessDenied: Permission denied"},
      {"no logind", nullptr, HoldExtent::kNone, nullptr, "no logind: "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    PrivateSystemBus bus;
    ASSERT_TRUE(bus.Ready());
    if (c.parameters != nullptr) {
      ASSERT_TRUE(bus.StartLogind(c.parameters));
    }
    LinuxMachineHold hold;

    const HoldResult result = hold.Begin(u"Corvane HT40Q Updater", kWhy);
    EXPECT_EQ(result.extent, c.extent);
    // rfind from position 0 can match only at the start, so this is a prefix test; the ordinary
    // session's empty reasonStart accepts whatever reason is given.
    EXPECT_EQ(Utf16ToUtf8(result.reason).rfind(c.reasonStart, 0), 0u) << Utf16ToUtf8(result.reason);
    // A second burner's hold overlaps the first: one inhibitor serves both.
    EXPECT_EQ(hold.Begin(u"Corvane HT40Q Updater", kWhy).extent, c.extent);
    if (c.listedWhat != nullptr) {
      const auto listed = bus.Inhibitors();
      ASSERT_TRUE(listed.has_value());
      EXPECT_EQ(*listed, (std::vector<Inhibitor>{{c.listedWhat, "Corvane HT40Q Updater", Utf16ToUtf8(kWhy), "block"}}));
    }
    // Two begins need two ends: after this one the inhibitor must still be listed.
    hold.End();
    if (c.listedWhat != nullptr) {
      EXPECT_EQ(bus.Inhibitors()->size(), 1u) << "the first burner's end let go";
    }
    hold.End();
    if (c.listedWhat != nullptr) {
      EXPECT_TRUE(bus.WaitUntilNoneListed());
    }
  }
}

TEST(LinuxMachineHold, WithoutASystemBusTheHoldSaysWhy) {
  TempFolder folder;
  // The folder is new and nothing listens at this path, so connecting fails whatever bus the
  // machine itself runs.
  setenv("DBUS_SYSTEM_BUS_ADDRESS", ("unix:path=" + folder.File("no_bus_here")).c_str(), 1);
  LinuxMachineHold hold;
  const HoldResult result = hold.Begin(u"Corvane HT40Q Updater", kWhy);
  hold.End();
  unsetenv("DBUS_SYSTEM_BUS_ADDRESS");
  EXPECT_EQ(result.extent, HoldExtent::kNone);
  EXPECT_EQ(Utf16ToUtf8(result.reason).rfind("no system bus: ", 0), 0u) << Utf16ToUtf8(result.reason);
}

}  // namespace
