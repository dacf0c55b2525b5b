// The log file on Linux: every line whole or not at all, and only ever the
// user's own regular file.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/linux/files.h"
#include "temp_folder.h"

namespace {

// A write that fails part-way (a full disk; here a file size limit, which cuts a
// write the same way) leaves nothing of its line, and the next line starts whole.
TEST(LinuxLogFile, ALineCutByAFullDiskIsTakenBack) {
  TempFolder folder;
  const std::string path = folder.File("log");
  EXPECT_EXIT(
      {
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        limit.rlim_cur = 100;
        limit.rlim_max = RLIM_INFINITY;
        setrlimit(RLIMIT_FSIZE, &limit);
        LinuxFiles files;
        const std::string line(29, 'a');
        for (int i = 0; i < 4; ++i) files.AppendLine(Utf8ToUtf16(path), line);  // the fourth does not fit
        limit.rlim_cur = RLIM_INFINITY;
        setrlimit(RLIMIT_FSIZE, &limit);
        files.AppendLine(Utf8ToUtf16(path), "next");
        std::_Exit(ReadAll(path) == line + "\n" + line + "\n" + line + "\nnext\n" ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

// A line left without its end (the program was killed while writing it) is
// ended before the next line starts.
TEST(LinuxLogFile, ALastLineWithoutItsEndIsEndedFirst) {
  TempFolder folder;
  std::ofstream(folder.File("log"), std::ios::binary) << "whole\ntorn";
  LinuxFiles files;
  EXPECT_TRUE(files.AppendLine(Utf8ToUtf16(folder.File("log")), "next"));
  EXPECT_EQ(ReadAll(folder.File("log")), "whole\ntorn\nnext\n");
}

// Another user's file, a second name of a file, a link or a pipe at the log's
// place receive nothing, and the program does not wait for a pipe's reader.
TEST(LinuxLogFile, OnlyTheUsersOwnRegularFileWithOneNameIsWritten) {
  TempFolder folder;
  std::ofstream(folder.File("target"), std::ios::binary) << "kept\n";
  ASSERT_EQ(mkfifo(folder.File("pipe").c_str(), 0666), 0);
  ASSERT_EQ(link(folder.File("target").c_str(), folder.File("second-name").c_str()), 0);
  ASSERT_EQ(symlink(folder.File("target").c_str(), folder.File("symlink").c_str()), 0);
  std::ofstream(folder.File("foreign"), std::ios::binary) << "kept\n";
  const bool root = geteuid() == 0;
  if (root) {
    ASSERT_EQ(chown(folder.File("foreign").c_str(), 65534, 65534), 0);
  }
  LinuxFiles files;
  for (const char* name : {"pipe", "second-name", "symlink", "foreign"}) {
    if (std::string(name) == "foreign" && !root) continue;  // only root can give a file away
    EXPECT_FALSE(files.AppendLine(Utf8ToUtf16(folder.File(name)), "line")) << name;
  }
  EXPECT_EQ(ReadAll(folder.File("target")), "kept\n");
  EXPECT_EQ(ReadAll(folder.File("foreign")), "kept\n");
}

// A log folder that others may write to, or one reached through a link, holds no log.
TEST(LinuxLogFile, OnlyAFolderOfTheUsersOwnThatNoOneElseWritesToHoldsTheLog) {
  TempFolder folder;
  ASSERT_EQ(mkdir(folder.File("open").c_str(), 0700), 0);
  ASSERT_EQ(chmod(folder.File("open").c_str(), 0777), 0);
  ASSERT_EQ(mkdir(folder.File("private").c_str(), 0700), 0);
  ASSERT_EQ(symlink(folder.File("private").c_str(), folder.File("link").c_str()), 0);
  LinuxFiles files;
  for (const char* place : {"open", "link"})
    EXPECT_FALSE(files.AppendLine(Utf8ToUtf16(folder.File(place) + "/log"), "line")) << place;
  EXPECT_TRUE(files.AppendLine(Utf8ToUtf16(folder.File("private") + "/log"), "line"));
  EXPECT_EQ(ReadAll(folder.File("private") + "/log"), "line\n");
  EXPECT_NE(access((folder.File("open") + "/log").c_str(), F_OK), 0);
}

}  // namespace
