#pragma once

#include "platform/files.h"

class Win32Files : public Files {
 public:
  char16_t Separator() const override { return u'\\'; }
  ProgramDelivery Delivery() const override { return ProgramDelivery::kZip; }
  WString ModulePath() override;
  size_t ModulePathCapacity() const override { return 260; }
  WString CurrentDirectory() override;
  bool ChangeCurrentDirectory(const WString& path) override;
  WString LogRoot() override { return u"C:\\"; }
  // What a file search finds, as Windows' own search reports it.
  bool Exists(const WString& path) override;
  bool IsDirectory(const WString& path) override;
  // The one folder made is the log's, C:\LOG, which every user of the machine
  // shares: made with an access list of its own (see files.cpp).
  bool MakeDirectory(const WString& path) override;
  // Text mode: every line feed, the message's own included, is written as CR LF.
  // Only into a file on disk with one name, not a link, in a folder that is no
  // link, both owned by SYSTEM, the Administrators or this user.
  bool AppendLine(const WString& path, const std::string& bytes) override;
  uint64_t FileSize(const WString& path) override;
  bool RenameOver(const WString& from, const WString& to) override;
  std::optional<std::string> ReadWholeFile(const WString& path, size_t limit) override;
  bool IsReadableFile(const WString& path) override;
  WString DesktopFolder() override;
};
