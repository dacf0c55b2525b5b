#include "platform/linux/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

std::optional<std::string> ReadRegularFile(const std::string& path, size_t limit) {
  // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat info {};
  bool whole = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && static_cast<uintmax_t>(info.st_size) <= limit;
  std::string content;
  if (whole) content.reserve(static_cast<size_t>(info.st_size));
  char buffer[65536];
  while (whole) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0 && errno == EINTR) continue;
    // A file that grew past the limit since it was looked at is refused too.
    whole = n > 0 && content.size() + static_cast<size_t>(n) <= limit;
    if (whole) content.append(buffer, static_cast<size_t>(n));
  }
  close(fd);
  if (!whole) return std::nullopt;
  return content;
}
