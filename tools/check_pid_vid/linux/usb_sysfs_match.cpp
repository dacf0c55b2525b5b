/*
 * Searches a device folder entry by entry: the id files of an entry are read and parsed as
 * hexadecimal, and the first entry with both values equal ends the search. Failures turn into -1
 * or false on the way.
 */
#include "check_pid_vid/linux/usb_sysfs_match.h"

#include <dirent.h>

#include <cstdio>
#include <string>

namespace {

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The identifier in `path`, or -1 when the file is missing or not an id.
int ReadUsbId(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "r");
  if (file == nullptr) return -1;
  // Room for more than the five bytes of a valid text, so an overlong one is rejected rather than
  // cut to a valid id.
  char text[16];
  const size_t length = std::fread(text, 1, sizeof text, file);
  std::fclose(file);
  return ParseUsbIdText(text, length);
}

bool EntryMatches(const std::string& entry, int pid, int vid) {
  // A failed read gives -1, which cannot match, since the caller has limited both identifiers to
  // 0..0xFFFF.
  return ReadUsbId(entry + "/idVendor") == vid && ReadUsbId(entry + "/idProduct") == pid;
}

}  // namespace

int ParseUsbIdText(const char* text, unsigned long length) noexcept {
  if (length > 0 && text[length - 1] == '\n') --length;
  if (length == 0 || length > 4) return -1;
  int value = 0;
  for (unsigned long i = 0; i < length; ++i) {
    const int digit = HexDigitValue(text[i]);
    if (digit < 0) return -1;
    value = value * 16 + digit;
  }
  return value;
}

bool UsbDevicePresentUnder(const char* devicesRoot, int pid, int vid) noexcept {
  if (pid < 0 || pid > 0xFFFF || vid < 0 || vid > 0xFFFF) return false;
  DIR* folder = opendir(devicesRoot);
  if (folder == nullptr) return false;
  bool found = false;
  // Building a path may throw; catching it lets closedir run and keeps the noexcept promise.
  try {
    const std::string root = std::string(devicesRoot) + "/";
    // Each call has its own directory stream, so readdir is safe to use from
    // several threads at once.
    while (!found) {
      const dirent* entry = readdir(folder);
      if (entry == nullptr) break;
      if (entry->d_name[0] == '.') continue;
      found = EntryMatches(root + entry->d_name, pid, vid);
    }
  } catch (...) {
    found = false;
  }
  closedir(folder);
  return found;
}
