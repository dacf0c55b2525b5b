/*
 * Keeps file contents in a map and folders in a set, both keyed by path text. The two are tied
 * only by cutting a path at its last backslash: a new folder or an appended line needs the parent
 * found that way to be in the set. Methods that touch the map or the set hold the mutex for their
 * whole run, and as it is not recursive, none of them may call another while holding it.
 */
#include "platform/fake/files.h"

#include <cstdint>

namespace {

// "C:\logs\a.txt" gives "C:\logs", which gives "C:"; a path without a backslash gives empty text,
// which ends the climb in AddDirectory.
WString ParentOf(const WString& path) {
  const size_t last = path.rfind(u'\\');
  return last == WString::npos ? WString() : path.substr(0, last);
}

// Stops at three characters so that the root "C:\" keeps its backslash, while "C:\logs\" becomes
// "C:\logs".
WString WithoutTrailingSeparator(WString path) {
  while (path.size() > 3 && path.back() == u'\\') path.pop_back();
  return path;
}

}  // namespace

bool FakeFiles::ChangeCurrentDirectory(const WString& path) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (directories_.count(WithoutTrailingSeparator(path)) == 0) return false;
  currentDirectory_ = WithoutTrailingSeparator(path);
  return true;
}

bool FakeFiles::Exists(const WString& path) {
  std::lock_guard<std::mutex> lock(mutex_);
  return files_.count(path) != 0 || directories_.count(WithoutTrailingSeparator(path)) != 0;
}

bool FakeFiles::IsDirectory(const WString& path) {
  std::lock_guard<std::mutex> lock(mutex_);
  return directories_.count(WithoutTrailingSeparator(path)) != 0;
}

bool FakeFiles::MakeDirectory(const WString& path) {
  std::lock_guard<std::mutex> lock(mutex_);
  ++makeDirectoryCalls_;
  const WString folder = WithoutTrailingSeparator(path);
  if (readOnly_ || files_.count(folder) != 0 || directories_.count(folder) != 0) return false;
  // Creates one level only: a missing parent fails the call.
  if (directories_.count(ParentOf(folder)) == 0) return false;
  directories_.insert(folder);
  return true;
}

bool FakeFiles::AppendLine(const WString& path, const std::string& bytes) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (readOnly_ || directories_.count(ParentOf(path)) == 0 || directories_.count(path) != 0) return false;
  std::string& content = files_[path];
  // Text mode on Windows: every line feed is written as carriage return + line feed.
  for (char c : bytes + "\n") {
    // Appending "ab" stores four bytes, "ab\r\n", and FileSize counts them all.
    if (c == '\n') content += '\r';
    content += c;
  }
  return true;
}

uint64_t FakeFiles::FileSize(const WString& path) {
  std::lock_guard<std::mutex> lock(mutex_);
  const auto found = files_.find(path);
  return found == files_.end() ? 0 : found->second.size();
}

bool FakeFiles::RenameOver(const WString& from, const WString& to) {
  std::lock_guard<std::mutex> lock(mutex_);
  const auto found = files_.find(from);
  if (readOnly_ || found == files_.end() || directories_.count(to) != 0) return false;
  // Inserting into a std::map leaves its iterators valid, so `found` still holds when the target
  // is a new entry.
  files_[to] = std::move(found->second);
  files_.erase(from);
  return true;
}

std::optional<std::string> FakeFiles::ReadWholeFile(const WString& path, size_t limit) {
  std::lock_guard<std::mutex> lock(mutex_);
  const auto found = files_.find(path);
  if (found == files_.end() || found->second.size() > limit) return std::nullopt;
  return found->second;
}

bool FakeFiles::IsReadableFile(const WString& path) {
  std::lock_guard<std::mutex> lock(mutex_);
  return files_.count(path) != 0;
}

void FakeFiles::RemoveFile(const WString& path) {
  std::lock_guard<std::mutex> lock(mutex_);
  files_.erase(path);
}

void FakeFiles::AddFile(const WString& path, const std::string& content) {
  std::lock_guard<std::mutex> lock(mutex_);
  files_[path] = content;
}

void FakeFiles::AddDirectory(const WString& path) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Adds missing parents too, stopping at the first folder already known: "C:\a\b" adds itself and
  // "C:\a", then meets "C:".
  WString folder = WithoutTrailingSeparator(path);
  while (!folder.empty() && directories_.insert(folder).second) folder = ParentOf(folder);
}

std::string FakeFiles::Content(const WString& path) { return ReadWholeFile(path, SIZE_MAX).value_or(std::string()); }
