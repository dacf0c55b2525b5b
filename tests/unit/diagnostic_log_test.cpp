#include "base/diagnostic_log.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "log_messages.h"
#include "platform/fake/platform.h"

namespace {

// The message is UTF-16 but the expectation is plain bytes, because the comparison is made after
// the code page conversion.
struct LineCase {
  LocalTimeOfDay time;
  WString message;
  std::string expected;
};

TEST(DiagnosticLog, WritesExactBytesForEachMessageAndTime) {
  // Hours, minutes and seconds are padded to two digits and milliseconds to three, so {9, 5, 3, 7}
  // gives 09:05:03:007. Percent signs must come through untouched, which fails if the message is
  // ever used as a format string. The accented letter becomes the single byte E9, and each
  // character the code page lacks becomes one question mark.
  const LineCase cases[] = {
      {{9, 5, 3, 7}, u"STEP CreateDlg", "09:05:03:007 ::  STEP CreateDlg\r\n"},
      {{23, 59, 59, 999}, u"Instance End", "23:59:59:999 ::  Instance End\r\n"},
      {{0, 0, 0, 0}, u"Instance End", "00:00:00:000 ::  Instance End\r\n"},
      {{12, 0, 0, 0}, u"", "12:00:00:000 ::  \r\n"},
      {{1, 2, 3, 4}, u"100% %s %d %n done", "01:02:03:004 ::  100% %s %d %n done\r\n"},
      {{1, 2, 3, 4}, u"caf\u00e9 \u65e5\u672c", "01:02:03:004 ::  caf\xe9 ??\r\n"},
      // A multi-line burner text continues without a prefix.
      {{1, 2, 3, 4}, u"burnPy ->>>> line one\nline two", "01:02:03:004 ::  burnPy ->>>> line one\r\nline two\r\n"},
  };
  for (const auto& c : cases) {
    FakePlatform fake;
    DiagnosticLog log(fake.clock, fake.files, fake.codepage);
    // The time is set after the log was built, so the line is right only if the clock is read at
    // each write.
    fake.clock.SetLocalTime(c.time);
    log.Write(c.message);
    EXPECT_EQ(fake.files.Content(kLogPath), c.expected) << Utf16ToUtf8(c.message);
  }
}

TEST(DiagnosticLog, FirstWriteCreatesFolderAndFileWithOneLine) {
  FakePlatform fake;
  DiagnosticLog log(fake.clock, fake.files, fake.codepage);
  // The folder must be missing at the start, or the check after the write would not show that the
  // write made it.
  ASSERT_FALSE(fake.files.IsDirectory(u"C:\\LOG"));
  log.Write(u"STEP CreateDlg");
  EXPECT_TRUE(fake.files.IsDirectory(u"C:\\LOG"));
  EXPECT_EQ(fake.files.Content(kLogPath), "09:05:03:007 ::  STEP CreateDlg\r\n");
}

TEST(DiagnosticLog, AppendsToAnExistingFileWithoutTestingTheFolder) {
  FakePlatform fake;
  fake.files.AddDirectory(u"C:\\LOG");
  fake.files.AddFile(kLogPath, "earlier line\r\n");
  DiagnosticLog log(fake.clock, fake.files, fake.codepage);
  log.Write(u"Instance End");
  log.Write(u"STEP-ExitInstance()-End");
  EXPECT_EQ(fake.files.Content(kLogPath),
            "earlier line\r\n09:05:03:007 ::  Instance End\r\n09:05:03:007 ::  STEP-ExitInstance()-End\r\n");
  // Still zero after two writes: while the file can be appended to, folder creation must not be
  // attempted.
  EXPECT_EQ(fake.files.MakeDirectoryCalls(), 0);
}

TEST(DiagnosticLog, FolderThatCannotBeMadeLosesTheLineQuietly) {
  FakePlatform fake;
  // A plain file holding the folder's name makes creating the folder impossible. The write must
  // neither throw nor damage that file.
  fake.files.AddFile(u"C:\\LOG", "a file where the folder should be");
  DiagnosticLog log(fake.clock, fake.files, fake.codepage);
  log.Write(u"STEP CreateDlg");
  EXPECT_FALSE(fake.files.ReadWholeFile(kLogPath, SIZE_MAX).has_value());
  EXPECT_EQ(fake.files.Content(u"C:\\LOG"), "a file where the folder should be");

  // The same loss by another route: here nothing blocks the name, but the file system refuses
  // every change.
  FakePlatform readOnly;
  readOnly.files.SetReadOnly(true);
  DiagnosticLog readOnlyLog(readOnly.clock, readOnly.files, readOnly.codepage);
  readOnlyLog.Write(u"STEP CreateDlg");
  EXPECT_FALSE(readOnly.files.ReadWholeFile(kLogPath, SIZE_MAX).has_value());
}

TEST(DiagnosticLog, MessageEndsAtAnEmbeddedTerminator) {
  FakePlatform fake;
  DiagnosticLog log(fake.clock, fake.files, fake.codepage);
  // The explicit length keeps the null inside the string: 6 units, the null, then 5 units make 12.
  // Without it the constructor would stop at the null and the test would prove nothing.
  log.Write(WString(u"before\0after", 12));
  EXPECT_EQ(fake.files.Content(kLogPath), "09:05:03:007 ::  before\r\n");
}

// The log an owner sends stays small and recent: a file that has reached the
// bound goes to the one ".old" file, replacing it, and the line starts a new file.
TEST(DiagnosticLog, AFileThatReachedTheBoundIsRotatedToTheOldFile) {
  const WString oldPath = kLogPath + u".old";
  const std::string full(DiagnosticLog::kRotationSize, 'x');
  const std::string line = "09:05:03:007 ::  Instance End\r\n";
  // The size is tested before the line is added, not after. A file one byte short of kRotationSize
  // is still appended to, and the 31-byte line takes it 30 bytes past the bound; only the next
  // write would rotate it.
  const struct {
    const char* what;
    std::string before;
    // No value means that no old file exists, which differs from an empty one.
    std::optional<std::string> oldBefore;
    std::string after;
    std::optional<std::string> oldAfter;
  } cases[] = {
      {"below the bound", full.substr(1), std::nullopt, full.substr(1) + line, std::nullopt},
      {"at the bound", full, std::nullopt, line, full},
      {"at the bound, an old file there", full, "older", line, full},
  };
  for (const auto& c : cases) {
    FakePlatform fake;
    fake.files.AddDirectory(u"C:\\LOG");
    fake.files.AddFile(kLogPath, c.before);
    if (c.oldBefore) fake.files.AddFile(oldPath, *c.oldBefore);
    DiagnosticLog log(fake.clock, fake.files, fake.codepage);
    EXPECT_EQ(log.OldFilePath(), oldPath);
    log.Write(u"Instance End");
    // Comparing inside EXPECT_TRUE makes a failure print the label instead of the whole file
    // contents.
    EXPECT_TRUE(fake.files.Content(kLogPath) == c.after) << c.what;
    EXPECT_EQ(fake.files.ReadWholeFile(oldPath, SIZE_MAX), c.oldAfter) << c.what;
  }
}

// Without a place for the log (a user without a home) nothing is written anywhere.
TEST(DiagnosticLog, NoPlaceForTheLogWritesNothing) {
  FakePlatform fake;
  fake.files.SetLogRoot(u"");
  DiagnosticLog log(fake.clock, fake.files, fake.codepage);
  log.Write(u"STEP CreateDlg");
  EXPECT_EQ(log.FilePath(), u"");
  EXPECT_EQ(fake.files.MakeDirectoryCalls(), 0);
  // These are the names a careless join with an empty root would produce: a path relative to the
  // current folder, and the empty path itself.
  for (const WString& path : {WString(u"LOG\\Corvane HT40Q Xbox Headset Updater_Config.log"), WString(u"")})
    EXPECT_FALSE(fake.files.Exists(path)) << Utf16ToUtf8(path);
}

}  // namespace
