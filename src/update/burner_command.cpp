/*
 * Picks the burner's USB identifiers and builds its command from them in two forms, a single
 * string and a list of separate arguments. The file path is quoted only in the string; in the list
 * each element is already one argument, and quotes would become part of the file's name.
 */
#include "update/burner_command.h"

#include <cstdio>

namespace {

constexpr int kNewVid = 0x2B94;
constexpr int kOldVid = 0x3A61;
constexpr int kDongleNewPid = 0x0100;
constexpr int kDongleOldPid = 0x000E;
constexpr int kHeadsetNewPid = 0x0101;
constexpr int kHeadsetOldPid = 0x000D;

// "0x" and at least four lowercase hex digits, as "0x%0.4x" prints.
WString Hex(int value) {
  // With a 32-bit int the longest text is "0x", eight digits and the closing zero, 11 bytes in
  // all; 0x000E becomes "0x000e".
  char text[16];
  std::snprintf(text, sizeof text, "0x%.4x", static_cast<unsigned>(value));
  return AsciiToWide(text);
}

}  // namespace

BurnerIds ChooseBurnerIds(UpdateType kind, const std::function<bool(int pid, int vid)>& probe) {
  const bool dongle = kind == DevDongle;
  const int newPid = dongle ? kDongleNewPid : kHeadsetNewPid;
  if (probe(newPid, kNewVid)) return BurnerIds{kNewVid, newPid};
  return BurnerIds{kOldVid, dongle ? kDongleOldPid : kHeadsetOldPid};
}

BurnerCommand MakeBurnerCommand(const WString& moduleDirectory, BurnerIds ids, const WString& chosenFile) {
  BurnerCommand command;
  const WString vid = Hex(ids.vid);
  const WString pid = Hex(ids.pid);
  command.program = kBurnerProgram;
  command.arguments = u" -V " + vid + u" -P " + pid + u" \"" + chosenFile + u"\"";
  command.launch.program = moduleDirectory + kBurnerProgram;
  command.launch.commandLine = u"\"" + command.launch.program + u"\" " + command.arguments;
  command.launch.arguments = {u"-V", vid, u"-P", pid, chosenFile};
  return command;
}
