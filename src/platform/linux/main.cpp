// Linux entry point: GTK 3 window, cairo/pango text, gdk-pixbuf pictures,
// hidraw through hidapi, udev device notices, posix processes.
#include <gtk/gtk.h>

#include <cstdio>
#include <cstdlib>

#include "app/nuvex_app.h"
#include "platform/linux/clock.h"
#include "platform/linux/codepage.h"
#include "platform/linux/device_notices.h"
#include "platform/linux/files.h"
#include "platform/linux/hid.h"
#include "platform/linux/images.h"
#include "platform/linux/instance_lock.h"
#include "platform/linux/libraries.h"
#include "platform/linux/process.h"
#include "platform/linux/shell.h"
#include "platform/linux/text.h"
#include "platform/linux/window.h"

int main(int argc, char** argv) {
  if (!gtk_init_check(&argc, &argv)) return 1;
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
  Platform platform{window, clock,     files, codepage, instanceLock, libraries,
                    hid,    processes, text,  images,   shell,        deviceNotices};
  const int exitCode = RunUpdater(platform);
  // Workers are never waited for: they end with the process, before anything they use is torn down.
  std::fflush(nullptr);
  std::_Exit(exitCode);
}
