// In-memory files with Windows-style paths, so the core's path handling is
// exercised with the separator the product ships with.
#pragma once

#include <map>
#include <mutex>
#include <set>

#include "platform/files.h"

// Paths are plain keys here, so a test sets up the folders and files it needs before the code
// under test looks for them; at the start only the root exists, and not even the module path has
// an entry.
class FakeFiles : public Files {
 public:
  char16_t Separator() const override { return u'\\'; }
  ProgramDelivery Delivery() const override { return delivery_; }
  WString ModulePath() override { return modulePath_; }
  size_t ModulePathCapacity() const override { return 260; }
  WString CurrentDirectory() override { return currentDirectory_; }
  bool ChangeCurrentDirectory(const WString& path) override;
  WString LogRoot() override { return logRoot_; }
  bool Exists(const WString& path) override;
  bool IsDirectory(const WString& path) override;
  bool MakeDirectory(const WString& path) override;
  bool AppendLine(const WString& path, const std::string& bytes) override;
  uint64_t FileSize(const WString& path) override;
  bool RenameOver(const WString& from, const WString& to) override;
  std::optional<std::string> ReadWholeFile(const WString& path, size_t limit) override;
  bool IsReadableFile(const WString& path) override;
  WString DesktopFolder() override { return u"C:\\Users\\owner\\Desktop"; }

  // Test side.
  void SetModulePath(const WString& path) { modulePath_ = path; }
  // Adds no parent folder: AppendLine to a new path beside this file still fails until
  // AddDirectory has added the folder.
  void AddFile(const WString& path, const std::string& content);
  void AddDirectory(const WString& path);
  void RemoveFile(const WString& path);
  // Makes MakeDirectory, AppendLine and RenameOver fail; AddFile, AddDirectory and RemoveFile work
  // regardless.
  void SetReadOnly(bool readOnly) { readOnly_ = readOnly; }
  void SetLogRoot(const WString& root) { logRoot_ = root; }
  void SetDelivery(ProgramDelivery delivery) { delivery_ = delivery; }
  std::string Content(const WString& path);
  int MakeDirectoryCalls() const { return makeDirectoryCalls_; }

 private:
  std::mutex mutex_;
  WString modulePath_ = u"C:\\Program Files\\Updater\\Updater.exe";
  WString currentDirectory_ = u"C:\\Windows\\system32";
  std::map<WString, std::string> files_;
  // The root needs both spellings: the parent of "C:\a.txt" is cut to "C:", while a lookup of
  // "C:\" keeps its backslash.
  std::set<WString> directories_{u"C:", u"C:\\"};
  bool readOnly_ = false;
  WString logRoot_ = u"C:\\";
  ProgramDelivery delivery_ = ProgramDelivery::kZip;
  // Counts failed calls too.
  int makeDirectoryCalls_ = 0;
};
