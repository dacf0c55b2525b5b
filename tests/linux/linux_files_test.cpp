// Reading skin files: only a regular file within the bound, and never by waiting.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <fstream>
#include <optional>
#include <string>

#include "platform/linux/files.h"
#include "temp_folder.h"

namespace {

// A pipe, a socket, a device or a folder where a skin file belongs is no file to
// read: opening a pipe for reading would wait for a writer forever.
TEST(LinuxFiles, ReadsOnlyARegularFileWithinTheBound) {
  TempFolder folder;
  std::ofstream(folder.File("skin.ini"), std::ios::binary) << "[S]\nk=v\n";
  ASSERT_EQ(mkfifo(folder.File("fifo.ini").c_str(), 0600), 0);
  const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string socketPath = folder.File("socket.ini");
  socketPath.copy(address.sun_path, sizeof address.sun_path - 1);
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(symlink(folder.File("fifo.ini").c_str(), folder.File("link.ini").c_str()), 0);
  const struct {
    std::string path;
    size_t limit;
    std::optional<std::string> expected;
  } cases[] = {
      {folder.File("skin.ini"), 8, "[S]\nk=v\n"},
      {folder.File("skin.ini"), 7, std::nullopt},
      {folder.File("absent.ini"), 100, std::nullopt},
      {folder.File("fifo.ini"), 100, std::nullopt},
      {folder.File("link.ini"), 100, std::nullopt},
      {socketPath, 100, std::nullopt},
      {folder.Path(), 100, std::nullopt},
      {"/dev/zero", 100, std::nullopt},
      {"/dev/null", 100, std::nullopt},
  };
  LinuxFiles files;
  for (const auto& c : cases) EXPECT_EQ(files.ReadWholeFile(Utf8ToUtf16(c.path), c.limit), c.expected) << c.path;
  close(listener);
}

}  // namespace
