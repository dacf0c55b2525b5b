// A platform's files, except that any firmware file an update asks for counts as
// there: for walking the dialog through an update without choosing a file.
#pragma once

#include "platform/files.h"

// Wraps another Files object and forwards its calls unchanged, apart from IsReadableFile, which
// answers true without consulting the wrapped object. Only that check is relaxed: a path that
// passes it can still be reported missing by Exists, have no size, or give nothing from
// ReadWholeFile.
class FirmwareAlwaysThere : public Files {
 public:
  explicit FirmwareAlwaysThere(Files& files) : files_(files) {}
  char16_t Separator() const override { return files_.Separator(); }
  ProgramDelivery Delivery() const override { return files_.Delivery(); }
  WString ModulePath() override { return files_.ModulePath(); }
  size_t ModulePathCapacity() const override { return files_.ModulePathCapacity(); }
  WString CurrentDirectory() override { return files_.CurrentDirectory(); }
  bool ChangeCurrentDirectory(const WString& path) override { return files_.ChangeCurrentDirectory(path); }
  WString LogRoot() override { return files_.LogRoot(); }
  bool Exists(const WString& path) override { return files_.Exists(path); }
  bool IsDirectory(const WString& path) override { return files_.IsDirectory(path); }
  bool MakeDirectory(const WString& path) override { return files_.MakeDirectory(path); }
  bool AppendLine(const WString& path, const std::string& bytes) override { return files_.AppendLine(path, bytes); }
  uint64_t FileSize(const WString& path) override { return files_.FileSize(path); }
  bool RenameOver(const WString& from, const WString& to) override { return files_.RenameOver(from, to); }
  std::optional<std::string> ReadWholeFile(const WString& path, size_t limit) override {
    return files_.ReadWholeFile(path, limit);
  }
  // The path is not looked at, so an empty one or a folder passes too.
  bool IsReadableFile(const WString&) override { return true; }
  WString DesktopFolder() override { return files_.DesktopFolder(); }

 private:
  // Borrowed, not owned: the wrapped object must outlive this one.
  Files& files_;
};
