// Windows entry point: Win32 window, GDI+ text and pictures, SetupAPI and the
// HID library, CreateProcessW, device notices.
#include <windows.h>

#include <cstdio>
#include <cstdlib>

#include "app/nuvex_app.h"
#include "platform/win32/clock.h"
#include "platform/win32/codepage.h"
#include "platform/win32/device_notices.h"
#include "platform/win32/files.h"
#include "platform/win32/hid.h"
#include "platform/win32/images.h"
#include "platform/win32/instance_lock.h"
#include "platform/win32/libraries.h"
#include "platform/win32/machine_hold.h"
#include "platform/win32/process.h"
#include "platform/win32/shell.h"
#include "platform/win32/text.h"
#include "platform/win32/window.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  // System libraries come from the system folder only, never from the program's
  // folder (a downloads folder, where anything may lie beside the program). Every
  // system library not loaded with the program itself is loaded later, by the
  // delay-load helper, under this rule.
  SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
  Win32WindowHost window(instance);
  Win32Clock clock;
  Win32Files files;
  Win32Codepage codepage;
  Win32InstanceLock instanceLock;
  Win32LibraryLoader libraries;
  Win32Hid hid;
  Win32ProcessRunner processes;
  Win32TextRenderer text;
  Win32ImageDecoder images;
  Win32Shell shell;
  Win32DeviceNotices deviceNotices(window);
  Win32MachineHold machineHold(window);
  Platform platform{window,    clock, files,  codepage, instanceLock,  libraries,  hid,
                    processes, text,  images, shell,    deviceNotices, machineHold};
  const int exitCode = RunUpdater(platform);
  // Workers are never waited for: they end with the process, before anything they use is torn down.
  std::fflush(nullptr);
  std::_Exit(exitCode);
}
