// What the burner writes on its error stream, taken in piece by piece as it
// arrives: the error words are looked for in the whole stream, while only a
// bounded text is kept for the log, so no amount of output can exhaust memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class BurnerErrorStream {
 public:
  // The stream's first and last bytes that are kept; what lies between is left out.
  static constexpr size_t kKeptHead = size_t{64} * 1024;
  static constexpr size_t kKeptTail = size_t{64} * 1024;

  void Append(const char* bytes, size_t size);

  // "Error", "Could not find" or "AssertionError" anywhere in the stream, also
  // across the pieces it came in and past zero bytes.
  bool HasErrorWord() const { return errorWord_; }

  // The whole stream when it fits, else its first and last bytes with a marker
  // where bytes were left out; a zero byte shows as "\0".
  std::string KeptText() const;

 private:
  bool errorWord_ = false;
  uint64_t total_ = 0;
  std::string head_;
  std::string tail_;   // grows to twice kKeptTail before its front is dropped
  std::string carry_;  // the last bytes seen, where a word split across pieces begins
};
