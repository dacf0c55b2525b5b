/*
 * Judges a folder by lstat, so a symlink fails; mode 0755 passes, 0775 does not.
 */
#include "platform/linux/private_folder.h"

#include <sys/stat.h>
#include <unistd.h>

bool IsPrivateFolder(const std::string& folder) {
  struct stat info {};
  return lstat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == getuid() &&
         (info.st_mode & 0022) == 0;
}
