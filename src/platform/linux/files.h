#pragma once

#include "platform/files.h"

class LinuxFiles : public Files {
 public:
  char16_t Separator() const override { return u'/'; }
  ProgramDelivery Delivery() const override { return ProgramDelivery::kPackage; }
  WString ModulePath() override;
  size_t ModulePathCapacity() const override;
  WString CurrentDirectory() override;
  bool ChangeCurrentDirectory(const WString& path) override;
  // $XDG_STATE_HOME, else ~/.local/state; empty for a user without a home.
  WString LogRoot() override;
  bool Exists(const WString& path) override;
  bool IsDirectory(const WString& path) override;
  // Creates missing parents too: the state folder itself may not exist yet.
  bool MakeDirectory(const WString& path) override;
  // Only into the user's own regular file with no other link, opened without
  // waiting: another user's file or pipe at the log's place is left alone.
  bool AppendLine(const WString& path, const std::string& bytes) override;
  uint64_t FileSize(const WString& path) override;
  bool RenameOver(const WString& from, const WString& to) override;
  std::optional<std::string> ReadWholeFile(const WString& path, size_t limit) override;
  bool IsReadableFile(const WString& path) override;
  // The XDG desktop folder, else the home folder.
  WString DesktopFolder() override;
};
