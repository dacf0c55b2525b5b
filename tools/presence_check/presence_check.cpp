// Asks a presence library, the way the program does, which of the two devices
// is attached, and prints "dongle=0|1 headset=0|1". For the test of the
// Windows presence library on the devices Wine's USB driver lists. Exit code 1
// when the library or its export is missing.
// Usage: presence_check LIBRARY_PATH
#include <cstdio>

#include "device/presence_probe.h"
#include "platform/win32/libraries.h"

int wmain(int argc, wchar_t** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: presence_check LIBRARY_PATH\n");
    return 2;
  }
  Win32LibraryLoader loader;
  const WString path(reinterpret_cast<const char16_t*>(argv[1]));
  // The probe reads a missing library or export as "not attached": both are looked for first.
  LibraryLoader::Handle library = loader.Load(path);
  const bool exported = library != nullptr && loader.FindExport(library, kPresenceExport) != nullptr;
  if (library != nullptr) loader.Free(library);
  if (!exported) {
    std::fprintf(stderr, "presence_check: no library with the export %s at %ls\n", kPresenceExport, argv[1]);
    return 1;
  }
  const PresenceProbe probe(loader, path);
  std::printf("dongle=%d headset=%d\n", probe.IsDongleAttached() ? 1 : 0, probe.IsHeadsetAttached() ? 1 : 0);
  return 0;
}
