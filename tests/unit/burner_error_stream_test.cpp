/*
 * Checks the store for what the burner writes, which takes text in pieces of any length, notes
 * whether an error word occurred, and shortens a long text to its head and tail. The two jobs are
 * independent: a word counts even when it lies in the part that is dropped.
 */
#include "update/burner_error_stream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

BurnerErrorStream Fed(const std::vector<std::string>& pieces) {
  BurnerErrorStream stream;
  // The size goes along with the pointer, so a zero byte does not cut a piece short.
  for (const std::string& piece : pieces) stream.Append(piece.data(), piece.size());
  return stream;
}

// Borders between pieces do not matter, but each byte does: "Err" and "or" make a word, a newline
// between them prevents it.
TEST(BurnerErrorStream, FindsTheErrorWordsWhereverTheyLieAndHowEverTheyArrive) {
  const std::string filler(BurnerErrorStream::kKeptHead * 3, '.');
  const struct {
    const char* label;
    std::vector<std::string> pieces;
    bool errorWord;
  } cases[] = {
      {"nothing", {}, false},
      {"plain", {"Burn OK"}, false},
      {"lower case is not a word", {"error, could not find, assertionerror"}, false},
      {"one piece", {"Error"}, true},
      {"split in two", {"Writing... Err", "or: timeout"}, true},
      {"split byte by byte", {"C", "o", "u", "l", "d", " ", "n", "o", "t", " ", "f", "i", "n", "d"}, true},
      {"split over three", {"Asser", "tion", "Error"}, true},
      {"after a zero byte", {std::string("Writing block 1\0Error: write failed", 35)}, true},
      {"in the middle that is not kept", {filler, "Error", filler}, true},
      {"pieces that only look alike", {"Err", "\n", "or"}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(Fed(c.pieces).HasErrorWord(), c.errorWord);
  }
}

TEST(BurnerErrorStream, KeepsTheWholeTextWhenItFitsAndItsEndsWithAMarkerOtherwise) {
  const std::string head(BurnerErrorStream::kKeptHead, 'h');
  const std::string tail(BurnerErrorStream::kKeptTail, 't');
  EXPECT_EQ(Fed({"a", "b", "c"}).KeptText(), "abc");
  // Exactly head plus tail still fits, without a marker.
  EXPECT_EQ(Fed({head, tail}).KeptText(), head + tail);
  // The end is the stream's last bytes, also when the middle came in many pieces.
  std::vector<std::string> pieces{head};
  // 1000 pieces of 1000 bytes give the 1000000 in the marker.
  for (int i = 0; i < 1000; ++i) pieces.push_back(std::string(1000, 'm'));
  pieces.push_back(tail);
  EXPECT_EQ(Fed(pieces).KeptText(), head + "[... 1000000 bytes left out ...]" + tail);
  EXPECT_EQ(Fed({std::string("a\0b", 3)}).KeptText(), "a\\0b");
}

}  // namespace
