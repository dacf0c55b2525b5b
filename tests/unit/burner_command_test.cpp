/*
 * Checks how the launch of the burner is put together. One step picks the vid and pid by asking a
 * probe whether a device is attached; the other turns ids, module directory and firmware file into
 * the program path, the logged argument text and the argument list. The probe is passed in as a
 * function and the second step just builds text, so neither a device nor a process is needed.
 */
#include "update/burner_command.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

struct IdsCase {
  UpdateType kind;
  bool firstPairAttached;
  // BurnerIds lists vid before pid, the probe takes pid before vid: {0x2B94, 0x0100} is probed as
  // (0x0100, 0x2B94).
  BurnerIds expected;
  std::pair<int, int> probed;  // (pid, vid)
};

// If the first pair is not attached, the second is returned without being probed, so getting
// 0x3A61 back does not mean that such a device is present.
TEST(ChooseBurnerIds, ProbesOnlyTheFirstPairOfTheKind) {
  const IdsCase cases[] = {
      {DevDongle, true, {0x2B94, 0x0100}, {0x0100, 0x2B94}},
      {DevDongle, false, {0x3A61, 0x000E}, {0x0100, 0x2B94}},
      {DevHeadset, true, {0x2B94, 0x0101}, {0x0101, 0x2B94}},
      {DevHeadset, false, {0x3A61, 0x000D}, {0x0101, 0x2B94}},
  };
  for (const auto& c : cases) {
    std::vector<std::pair<int, int>> probes;
    const BurnerIds ids = ChooseBurnerIds(c.kind, [&](int pid, int vid) {
      probes.emplace_back(pid, vid);
      return c.firstPairAttached;
    });
    EXPECT_EQ(ids.vid, c.expected.vid) << c.kind << " " << c.firstPairAttached;
    EXPECT_EQ(ids.pid, c.expected.pid) << c.kind << " " << c.firstPairAttached;
    // Comparing the whole list also checks the number of probes: a second call would fail here.
    EXPECT_EQ(probes, (std::vector<std::pair<int, int>>{c.probed})) << c.kind;
  }
}

struct CommandCase {
  WString moduleDirectory;
  BurnerIds ids;
  WString file;
  WString arguments;  // what the log shows after "burnPy"
  ProcessLaunch launch;
};

// The logged arguments and the launch come from one value: the command line is
// the quoted program and the very text that is logged.
TEST(MakeBurnerCommand, LogsWhatItLaunchesWithLowercaseHexAndTheFileAsOneArgument) {
  // Ids are padded to four hex digits but not cut: 0x0 becomes 0x0000, 0x12345 keeps all five. The
  // module directory has to end in its separator, as the program name is appended directly. The
  // file is quoted in the text but bare in the argument list, where each entry is one argument
  // already; an empty file still takes its place as an empty argument.
  const CommandCase cases[] = {
      {u"C:\\Program Files\\Updater\\",
       {0x3A61, 0x000E},
       u"C:\\My Firmware\\HT40Q_6201_V1_x.ef",
       u" -V 0x3a61 -P 0x000e \"C:\\My Firmware\\HT40Q_6201_V1_x.ef\"",
       {u"C:\\Program Files\\Updater\\burnPy",
        u"\"C:\\Program Files\\Updater\\burnPy\"  -V 0x3a61 -P 0x000e \"C:\\My Firmware\\HT40Q_6201_V1_x.ef\"",
        {u"-V", u"0x3a61", u"-P", u"0x000e", u"C:\\My Firmware\\HT40Q_6201_V1_x.ef"}}},
      {u"/opt/updater/",
       {0x2B94, 0x0101},
       u"/home/me/My Firmware/HT40Q_6202_V2.1_x.ff",
       u" -V 0x2b94 -P 0x0101 \"/home/me/My Firmware/HT40Q_6202_V2.1_x.ff\"",
       {u"/opt/updater/burnPy",
        u"\"/opt/updater/burnPy\"  -V 0x2b94 -P 0x0101 \"/home/me/My Firmware/HT40Q_6202_V2.1_x.ff\"",
        {u"-V", u"0x2b94", u"-P", u"0x0101", u"/home/me/My Firmware/HT40Q_6202_V2.1_x.ff"}}},
      {u"/opt/updater/",
       {0x2B94, 0x0100},
       u"C:\\fw\\HT40Q_6201_V1_x.ef",
       u" -V 0x2b94 -P 0x0100 \"C:\\fw\\HT40Q_6201_V1_x.ef\"",
       {u"/opt/updater/burnPy",
        u"\"/opt/updater/burnPy\"  -V 0x2b94 -P 0x0100 \"C:\\fw\\HT40Q_6201_V1_x.ef\"",
        {u"-V", u"0x2b94", u"-P", u"0x0100", u"C:\\fw\\HT40Q_6201_V1_x.ef"}}},
      {u"/opt/updater/",
       {0x12345, 0x0},
       u"",
       u" -V 0x12345 -P 0x0000 \"\"",
       {u"/opt/updater/burnPy",
        u"\"/opt/updater/burnPy\"  -V 0x12345 -P 0x0000 \"\"",
        {u"-V", u"0x12345", u"-P", u"0x0000", u""}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Utf16ToUtf8(c.arguments));
    const BurnerCommand command = MakeBurnerCommand(c.moduleDirectory, c.ids, c.file);
    EXPECT_EQ(command.program, u"burnPy");
    EXPECT_EQ(command.arguments, c.arguments);
    EXPECT_EQ(command.launch.program, c.launch.program);
    EXPECT_EQ(command.launch.commandLine, c.launch.commandLine);
    EXPECT_EQ(command.launch.arguments, c.launch.arguments);
  }
}

}  // namespace
