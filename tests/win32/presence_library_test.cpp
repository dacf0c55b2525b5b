// The presence library the build stages beside the program (not the tests'
// stand-in), loaded and called the way the program does.
#include <gtest/gtest.h>

#include "device/presence_probe.h"
#include "platform/win32/libraries.h"
#include "render_test_paths.h"

namespace {

TEST(Win32PresenceLibrary, TheStagedLibraryExportsTheCheckAndFindsNoDeviceHere) {
  const WString path = WinePath(UPDATER_BINARY_DIR "/stage/CheckPidVid.DLL");
  Win32LibraryLoader loader;
  // The probe reads a missing library or export as "not attached", so both are checked first.
  LibraryLoader::Handle library = loader.Load(path);
  ASSERT_NE(library, nullptr);
  EXPECT_NE(loader.FindExport(library, kPresenceExport), nullptr);
  loader.Free(library);

  const PresenceProbe probe(loader, path);
  const struct {
    int32_t pid;
    int32_t vid;
  } pairs[] = {{0x000E, 0x3A61}, {0x0100, 0x2B94}, {0x000D, 0x3A61}, {0x0101, 0x2B94}, {0x10000, 0x3A61}};
  for (const auto& pair : pairs) EXPECT_FALSE(probe.ProbeUsbId(pair.pid, pair.vid)) << std::hex << pair.pid;
  EXPECT_FALSE(probe.IsDongleAttached());
  EXPECT_FALSE(probe.IsHeadsetAttached());
}

}  // namespace
