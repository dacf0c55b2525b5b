/*
 * Searches a stream for error words while keeping only its beginning and end. Append feeds each
 * piece to the search and to the kept text, and KeptText joins the two ends.
 */
#include "update/burner_error_stream.h"

#include <algorithm>

namespace {

// Tested in this order; the burner's own messages, so case-sensitive.
constexpr const char* kErrorWords[] = {"Error", "Could not find", "AssertionError"};
// Bytes kept from one piece to the next: one less than the longest word.
constexpr size_t kCarry = 13;

std::string ShowZeroBytes(const std::string& bytes) {
  std::string shown;
  shown.reserve(bytes.size());
  for (const char byte : bytes) {
    if (byte == '\0') {
      shown += "\\0";
    } else {
      shown += byte;
    }
  }
  return shown;
}

}  // namespace

void BurnerErrorStream::Append(const char* bytes, size_t size) {
  if (size == 0) return;
  total_ += size;
  if (!errorWord_) {
    // Puts the carried bytes in front, so "Could not f" followed by "ind" is still found; 13 bytes
    // suffice because the longest word has 14.
    const std::string window = carry_ + std::string(bytes, size);
    for (const char* word : kErrorWords) errorWord_ = errorWord_ || window.find(word) != std::string::npos;
    carry_ = window.substr(window.size() - std::min(window.size(), kCarry));
  }
  // The head fills first and the rest goes to the tail, so the two never overlap and the count in
  // KeptText holds.
  const size_t toHead = std::min(size, kKeptHead - head_.size());
  head_.append(bytes, toHead);
  tail_.append(bytes + toHead, size - toHead);
  if (tail_.size() > 2 * kKeptTail) tail_.erase(0, tail_.size() - kKeptTail);
}

std::string BurnerErrorStream::KeptText() const {
  const std::string tail = tail_.size() > kKeptTail ? tail_.substr(tail_.size() - kKeptTail) : tail_;
  // A stream of 200 KiB keeps 64 at each end and reports 72 KiB, in bytes, as left out.
  const uint64_t leftOut = total_ - head_.size() - tail.size();
  if (leftOut == 0) return ShowZeroBytes(head_ + tail);
  return ShowZeroBytes(head_) + "[... " + std::to_string(leftOut) + " bytes left out ...]" + ShowZeroBytes(tail);
}
