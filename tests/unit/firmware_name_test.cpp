/*
 * Follows a firmware file from the picker to the decision to use it. The path is split into parts,
 * the version is cut out of the base name, and the decision combines the device tag, that version
 * and a callback telling whether the device is attached. The last test covers the picker settings
 * for each device type. The functions get the separator, folder and device state as arguments, so
 * Windows and Linux rules are both tested on either platform.
 */
#include "update/firmware_name.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

const WString kOldVersion = u"v0.0.0";

struct SplitCase {
  WString path;
  char16_t separator;
  PathParts expected;
};

TEST(SplitPath, SplitsLikeTheWindowsRuntimeOrByTheLinuxSeparator) {
  // With a backslash as separator, forward slashes divide folders too, and a leading letter with a
  // colon is the drive. A network path has no drive, so its server and share belong to the folder.
  // The extension starts at the last dot after the last separator: a.b.ef gives a.b and .ef, while
  // the dot in fw.d is ignored. In each case the four parts joined together give the path back.
  const SplitCase cases[] = {
      {u"C:\\fw\\HT40Q_6201_V1_x.ef", u'\\', {u"C:", u"\\fw\\", u"HT40Q_6201_V1_x", u".ef"}},
      {u"C:/fw/sub\\a.b.ef", u'\\', {u"C:", u"/fw/sub\\", u"a.b", u".ef"}},
      {u"\\\\server\\share\\f.ff", u'\\', {u"", u"\\\\server\\share\\", u"f", u".ff"}},
      {u"C:name", u'\\', {u"C:", u"", u"name", u""}},
      {u"C:\\fw.d\\name", u'\\', {u"C:", u"\\fw.d\\", u"name", u""}},
      {u"C:\\fw\\.ef", u'\\', {u"C:", u"\\fw\\", u"", u".ef"}},
      {u"", u'\\', {u"", u"", u"", u""}},
      {u"/home/me/My Files/HT40Q_6202_V2.1_x.ff", u'/', {u"", u"/home/me/My Files/", u"HT40Q_6202_V2.1_x", u".ff"}},
      // On Linux a backslash and a colon are ordinary name characters.
      {u"/tmp/a\\b.ff", u'/', {u"", u"/tmp/", u"a\\b", u".ff"}},
      {u"C:x.ff", u'/', {u"", u"", u"C:x", u".ff"}},
      {u"name", u'/', {u"", u"", u"name", u""}},
  };
  for (const auto& c : cases) {
    const PathParts parts = SplitPath(c.path, c.separator);
    const std::string label = Utf16ToUtf8(c.path);
    EXPECT_EQ(parts.drive, c.expected.drive) << label;
    EXPECT_EQ(parts.folder, c.expected.folder) << label;
    EXPECT_EQ(parts.baseName, c.expected.baseName) << label;
    EXPECT_EQ(parts.extension, c.expected.extension) << label;
  }
}

TEST(SplitPath, CutsEachPartAtItsLimit) {
  // 300 must stay above kMaxPathPart for anything to be cut. The folder, with its two separators,
  // would be 302 units long. Cutting one part must not shift the next, so the extension is still
  // found whole.
  const WString longName(300, u'n');
  const PathParts parts = SplitPath(u"C:\\" + WString(300, u'd') + u"\\" + longName + u".ef", u'\\');
  EXPECT_EQ(parts.folder.size(), kMaxPathPart);
  EXPECT_EQ(parts.baseName, WString(kMaxPathPart, u'n'));
  EXPECT_EQ(parts.extension, u".ef");
}

TEST(ExtractFileVersion, TakesTheTextBetweenTheSecondAndLastUnderscore) {
  // In HT40Q_6201_V1.0.5_20200101 the second underscore is at index 10 and the last at 17, so
  // units 11 to 16 are the version. With exactly two underscores the second is also the last, and
  // nothing lies between them. A prefix such as FW_ moves the count along by one, which is why
  // 6201 ends up in that version.
  const std::pair<WString, WString> cases[] = {
      {u"HT40Q_6201_V1.0.5_20200101", u"V1.0.5"},
      {u"HT40Q_6201_A_B_C", u"A_B"},
      {u"FW_HT40Q_6201_v2_x", u"6201_v2"},
      {u"HT40Q_6201_V105", u""},
      {u"HT40Q_6202_V2.1_x", u"V2.1"},
      {u"HT40Q", u""},
      {u"", u""},
      {u"_", u""},
      {u"a__", u""},
      {u"a___", u""},
      {u"a____", u"_"},
      {u"a_b__", u""},
      {u"a_b_c_", u"c"},
  };
  for (const auto& [base, version] : cases) EXPECT_EQ(ExtractFileVersion(base), version) << Utf16ToUtf8(base);
}

struct DecideCase {
  const char* label;
  WString path;
  UpdateType type;
  bool attached;
  WString chosen;  // "" stands for "the path itself"
  WString caption;
  // No value means the file was refused before a version was looked for; an empty string means the
  // tag matched but the name held no version.
  std::optional<WString> version;
  // Whether the attached callback should run, which shows how far the decision got.
  bool deviceAsked;
};

TEST(DecideFirmwareFile, AcceptsOrRefusesByTagVersionAndDevice) {
  // The checks run in a fixed order: tag, version, device. V105 passes the tag but yields an empty
  // version, so the device is not asked; an unplugged headset is refused only at the last step,
  // with V2.1 already filled in. The tag is case-sensitive and must be in the base name, 6201 for
  // the dongle and 6202 for the headset, while the extension plays no part. Without a device type
  // even a well-named file is refused.
  const DecideCase cases[] = {
      {"dated version", u"C:\\fw\\HT40Q_6201_V1.0.5_20200101.ef", DevDongle, true, u"",
       u"HT40Q_6201_V1.0.5_20200101.ef", u"V1.0.5", true},
      {"several underscores", u"C:\\fw\\HT40Q_6201_A_B_C.ef", DevDongle, true, u"", u"HT40Q_6201_A_B_C.ef", u"A_B",
       true},
      {"prefixed tag", u"C:\\fw\\FW_HT40Q_6201_v2_x.ef", DevDongle, true, u"", u"FW_HT40Q_6201_v2_x.ef", u"6201_v2",
       true},
      {"no version", u"C:\\fw\\HT40Q_6201_V105.ef", DevDongle, true, kFileRefused, kFileRefused, u"", false},
      {"headset file for the dongle", u"C:\\fw\\HT40Q_6202_V1.0.5_x.ef", DevDongle, true, kFileRefused, kFileRefused,
       std::nullopt, false},
      {"cancelled", u"", DevDongle, true, kFileRefused, kFileRefused, std::nullopt, false},
      {"lower-case tag", u"C:\\fw\\ht40q_6201_V1_x.ef", DevDongle, true, kFileRefused, kFileRefused, std::nullopt,
       false},
      {"other extension", u"C:\\fw\\HT40Q_6201_V1_x.bin", DevDongle, true, u"", u"HT40Q_6201_V1_x.bin", u"V1", true},
      {"tag only in the folder", u"C:\\HT40Q_6201_V1_x\\fw.ef", DevDongle, true, kFileRefused, kFileRefused,
       std::nullopt, false},
      {"headset file", u"C:\\fw\\HT40Q_6202_V2.1_x.ff", DevHeadset, true, u"", u"HT40Q_6202_V2.1_x.ff", u"V2.1", true},
      {"headset just unplugged", u"C:\\fw\\HT40Q_6202_V2.1_x.ff", DevHeadset, false, kFileRefused, kFileRefused,
       u"V2.1", true},
      {"dongle just unplugged", u"C:\\fw\\HT40Q_6201_V1_x.ef", DevDongle, false, kFileRefused, kFileRefused, u"V1",
       true},
      {"dongle file for the headset", u"C:\\fw\\HT40Q_6201_V1_x.ef", DevHeadset, true, kFileRefused, kFileRefused,
       std::nullopt, false},
      {"no device, dongle file", u"C:\\fw\\HT40Q_6201_V1_x.ef", NODEVICE, true, kFileRefused, kFileRefused,
       std::nullopt, false},
      {"no device, headset file", u"C:\\fw\\HT40Q_6202_V1_x.ff", NODEVICE, true, kFileRefused, kFileRefused,
       std::nullopt, false},
      {"no device, cancelled", u"", NODEVICE, true, kFileRefused, kFileRefused, std::nullopt, false},
  };
  for (const auto& c : cases) {
    // Recording the types catches a callback that runs twice or for the wrong device, not just one
    // that is skipped.
    std::vector<UpdateType> asked;
    const auto attached = [&](UpdateType type) {
      asked.push_back(type);
      return c.attached;
    };
    const FirmwareChoice choice = DecideFirmwareFile(c.path, c.type, u'\\', attached);
    // An empty expectation is replaced by the input path, so refused cases have to name
    // kFileRefused themselves.
    EXPECT_EQ(choice.chosenFile, c.chosen.empty() ? c.path : c.chosen) << c.label;
    EXPECT_EQ(choice.caption, c.caption) << c.label;
    EXPECT_EQ(choice.fileVersion, c.version) << c.label;
    EXPECT_EQ(asked, c.deviceAsked ? std::vector<UpdateType>{c.type} : std::vector<UpdateType>{}) << c.label;
  }
}

TEST(DecideFirmwareFile, LinuxPathWithBlanksAndBackslashKeepsTheWholeName) {
  // The backslash belongs to the file name here. Splitting at it would still find the tag and V3,
  // but the caption would lose its leading x and backslash.
  const WString path = u"/home/me/My Firmware/x\\HT40Q_6202_V3_b.ff";
  const FirmwareChoice choice = DecideFirmwareFile(path, DevHeadset, u'/', [](UpdateType) { return true; });
  EXPECT_EQ(choice.chosenFile, path);
  EXPECT_EQ(choice.caption, u"x\\HT40Q_6202_V3_b.ff");
  EXPECT_EQ(choice.fileVersion, u"V3");
}

TEST(FirmwareDialogOptions, DongleGetsEfFilesEverythingElseFf) {
  struct Case {
    UpdateType type;
    FileDialogOptions expected;
  };
  // NODEVICE shares the headset's filter, so the picker has usable settings although the decision
  // then refuses the file. The initial name repeats the pattern, and the folder must come back
  // exactly as passed in.
  const Case cases[] = {
      {DevDongle, {u"ef File(*.ef)", u"*.ef", u".ef", u"*.ef", u"C:\\Users\\me\\Desktop"}},
      {DevHeadset, {u"ff File(*.ff)", u"*.ff", u".ff", u"*.ff", u"C:\\Users\\me\\Desktop"}},
      {NODEVICE, {u"ff File(*.ff)", u"*.ff", u".ff", u"*.ff", u"C:\\Users\\me\\Desktop"}},
  };
  for (const auto& c : cases) {
    const FileDialogOptions options = FirmwareDialogOptions(c.type, u"C:\\Users\\me\\Desktop");
    EXPECT_EQ(options.filterDescription, c.expected.filterDescription) << c.type;
    EXPECT_EQ(options.filterPattern, c.expected.filterPattern) << c.type;
    EXPECT_EQ(options.defaultExtension, c.expected.defaultExtension) << c.type;
    EXPECT_EQ(options.initialName, c.expected.initialName) << c.type;
    EXPECT_EQ(options.initialFolder, c.expected.initialFolder) << c.type;
  }
}

}  // namespace
