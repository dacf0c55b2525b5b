// Linux entry point: GTK 3 window, cairo/pango text, gdk-pixbuf pictures,
// hidraw through hidapi, udev device notices, posix processes.
#include <gtk/gtk.h>
#include <malloc.h>
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/nuvex_app.h"
#include "platform/linux/clock.h"
#include "platform/linux/codepage.h"
#include "platform/linux/device_notices.h"
#include "platform/linux/files.h"
#include "platform/linux/hid.h"
#include "platform/linux/images.h"
#include "platform/linux/instance_lock.h"
#include "platform/linux/libraries.h"
#include "platform/linux/machine_hold.h"
#include "platform/linux/process.h"
#include "platform/linux/shell.h"
#include "platform/linux/text.h"
#include "platform/linux/window.h"

namespace {

// Says on the standard error stream why there is no window: without a display
// nothing else would tell the owner who started the program from a terminal.
void TellNoDisplay(const char* program) {
  const char* slash = std::strrchr(program, '/');
  const char* name = slash != nullptr ? slash + 1 : program;
  const char* display = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if ((display == nullptr || display[0] == '\0') && (wayland == nullptr || wayland[0] == '\0')) {
    std::fprintf(stderr, "%s: no display: the updater is a desktop program; start it in a graphical session\n", name);
  } else {
    std::fprintf(stderr, "%s: cannot open the display %s\n", name,
                 display != nullptr && display[0] != '\0' ? display : wayland);
  }
}

}  // namespace

int main(int argc, char** argv) {
  // One allocation arena for every thread: besides the UI thread's, the
  // program's threads allocate little and seldom (a device poll, a burner's
  // output), and each arena of its own keeps its pages resident (some 150 kB).
  mallopt(M_ARENA_MAX, 1);
  // The burner's end is read with waitpid: a parent that ignores SIGCHLD would
  // have the system reap it first, and its exit code would be lost. Dispositions
  // set to ignore survive exec, so the program sets its own.
  signal(SIGCHLD, SIG_DFL);
  if (!gtk_init_check(&argc, &argv)) {
    TellNoDisplay(argc > 0 ? argv[0] : "ht40q-updater");
    return 1;
  }
  LinuxFiles files;
  const WString executable = files.ModulePath();
  LinuxWindowHost window(executable.substr(0, executable.rfind(u'/') + 1) + u"HT40QUpdater.png");
  LinuxClock clock;
  LinuxCodepage codepage;
  LinuxInstanceLock instanceLock;
  LinuxLibraryLoader libraries;
  LinuxHid hid;
  LinuxProcessRunner processes;
  LinuxTextRenderer text;
  LinuxImageDecoder images;
  LinuxShell shell;
  LinuxDeviceNotices deviceNotices([&window] {
    if (WindowEvents* events = window.Events()) events->OnDeviceChange();
  });
  LinuxMachineHold machineHold;
  Platform platform{window,    clock, files,  codepage, instanceLock,  libraries,  hid,
                    processes, text,  images, shell,    deviceNotices, machineHold};
  const int exitCode = RunUpdater(platform);
  // Workers are never waited for: they end with the process, before anything they use is torn down.
  std::fflush(nullptr);
  std::_Exit(exitCode);
}
