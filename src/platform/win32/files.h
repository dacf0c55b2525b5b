#pragma once

#include "platform/files.h"

class Win32Files : public Files {
 public:
  char16_t Separator() const override { return u'\\'; }
  WString ModulePath() override;
  size_t ModulePathCapacity() const override { return 260; }
  WString CurrentDirectory() override;
  bool ChangeCurrentDirectory(const WString& path) override;
  WString LogRoot() override { return u"C:\\"; }
  // What a file search finds, as Windows' own search reports it.
  bool Exists(const WString& path) override;
  bool IsDirectory(const WString& path) override;
  bool MakeDirectory(const WString& path) override;
  // Text mode: every line feed, the message's own included, is written as CR LF.
  bool AppendLine(const WString& path, const std::string& bytes) override;
  std::optional<std::string> ReadWholeFile(const WString& path, size_t limit) override;
  WString DesktopFolder() override;
};
