// How the burner is called: which USB identifiers it is given, and one value
// that holds both what is launched and what is logged, so the two never differ.
#pragma once

#include <functional>

#include "base/update_type.h"
#include "platform/process_runner.h"
#include "platform/wtext.h"

struct BurnerIds {
  int vid = 0;
  int pid = 0;
  bool operator==(const BurnerIds& other) const { return vid == other.vid && pid == other.pid; }
};

// The burner program's name, without the ".exe" that Windows supplies.
inline const WString kBurnerProgram = u"burnPy";

// The dongle answers as 0x2B94/0x0100 or 0x3A61/0x000E, the headset as
// 0x2B94/0x0101 or 0x3A61/0x000D. Only the 0x2B94 pair is probed, with
// probe(pid, vid); when it is absent the 0x3A61 pair is taken unasked.
// Any kind but DevDongle is taken as the headset (no update starts without a device).
BurnerIds ChooseBurnerIds(UpdateType kind, const std::function<bool(int pid, int vid)>& probe);

struct BurnerCommand {
  // What the log shows: the program's name and the arguments as one text.
  WString program;    // "burnPy"
  WString arguments;  // " -V 0x%0.4x -P 0x%0.4x \"%s\"", lowercase hex, at least four digits
  // program = moduleDirectory + "burnPy" (moduleDirectory ends in the separator);
  // commandLine = the quoted program, one blank, then `arguments`;
  // arguments = {"-V", vid, "-P", pid, chosenFile}: the file is one argument,
  // blanks and all, for platforms that start a program without a shell.
  ProcessLaunch launch;
};

BurnerCommand MakeBurnerCommand(const WString& moduleDirectory, BurnerIds ids, const WString& chosenFile);
