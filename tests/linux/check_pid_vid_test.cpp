/*
 * Checks the search for a USB device by product and vendor id against a made-up device folder, so
 * no hardware is needed. The fixture gives its tests a fresh temporary root, which they fill with
 * entries before asking for a pair of ids. The last test needs no folder and hands id text
 * straight to the parser.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "check_pid_vid/linux/usb_sysfs_match.h"

namespace {

namespace fs = std::filesystem;

// A small copy of the kernel's USB device folder in a temporary directory.
class FakeSysfs : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "usb-devices-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
  }
  void TearDown() override { fs::remove_all(root_); }

  // A null text leaves that file out, though the entry's folder is still made. The vendor comes
  // first here, while Present takes the product first.
  void Entry(const std::string& name, const char* vendorText, const char* productText) {
    fs::create_directories(root_ / name);
    if (vendorText != nullptr) std::ofstream(root_ / name / "idVendor") << vendorText;
    if (productText != nullptr) std::ofstream(root_ / name / "idProduct") << productText;
  }
  bool Present(int pid, int vid) const { return UsbDevicePresentUnder(root_.c_str(), pid, vid); }

  fs::path root_;
};

TEST_F(FakeSysfs, MatchesBothIdentifiersOfOneEntry) {
  Entry("usb1", "1d6b\n", "0002\n");
  Entry("1-1", "3a61\n", "000d\n");
  Entry("1-1:1.0", nullptr, nullptr);  // an interface: no id files
  Entry("1-2", "2B94\n", "0100\n");    // upper case is read too
  Entry("1-3", "3a61\n", nullptr);     // vendor file only
  Entry("1-4", nullptr, "000e\n");     // product file only
  Entry("1-5", "3a61x\n", "000f\n");   // not an id
  Entry("1-6", "3a610\n", "0010\n");   // too long
  // Its ids are well formed, yet abcd:0001 must not be found, because the name starts with a dot.
  Entry(".hidden", "abcd\n", "0001\n");
  const struct {
    int pid;
    int vid;
    bool expected;
  } cases[] = {
      {0x000D, 0x3A61, true},   {0x0100, 0x2B94, true},   {0x0002, 0x1D6B, true},
      {0x3A61, 0x000D, false},  // product first: swapped pair is another device
      {0x000E, 0x3A61, false},  {0x000D, 0x2B94, false},  {0x000F, 0x3A61, false},
      {0x0010, 0x3A61, false},  {0x0001, 0xABCD, false},  {-1, 0x3A61, false},
      {0x1000D, 0x3A61, false}, {0x000D, 0x13A61, false},
  };
  // Both ids must come from one entry: 000d and 2b94 exist, but in 1-1 and 1-2. Pid -1 must not
  // match 1-3, which lacks a product, and 0x1000D must not be cut to 16 bits and pass for 000d.
  for (const auto& c : cases) {
    EXPECT_EQ(Present(c.pid, c.vid), c.expected) << std::hex << c.pid << " " << c.vid;
  }
}

TEST_F(FakeSysfs, EntriesMayBeSymbolicLinks) {
  fs::create_directories(root_ / "real" / "1-7");
  std::ofstream(root_ / "real" / "1-7" / "idVendor") << "3a61\n";
  std::ofstream(root_ / "real" / "1-7" / "idProduct") << "000e\n";
  fs::create_directories(root_ / "devices");
  // The searched folder holds only this link, so finding the device depends on following it.
  fs::create_directory_symlink(root_ / "real" / "1-7", root_ / "devices" / "1-7");
  EXPECT_TRUE(UsbDevicePresentUnder((root_ / "devices").c_str(), 0x000E, 0x3A61));
}

TEST_F(FakeSysfs, MissingOrEmptyFolderHasNoDevice) {
  EXPECT_FALSE(Present(0x000D, 0x3A61));
  EXPECT_FALSE(UsbDevicePresentUnder((root_ / "absent").c_str(), 0x000D, 0x3A61));
}

TEST(UsbIdText, ParsesOneToFourHexDigitsAndANewline) {
  const struct {
    std::string text;
    int expected;
  } cases[] = {
      {"3a61\n", 0x3A61}, {"3A61", 0x3A61}, {"000d\n", 0x000D}, {"0\n", 0},     {"ffff\n", 0xFFFF},
      {"", -1},           {"\n", -1},       {"3a61\n\n", -1},   {"3a 1\n", -1}, {"1ffff\n", -1},
      {"0x3a\n", -1},     {"-001\n", -1},   {"g000\n", -1},
  };
  // Zero is a valid id, so failure is told by -1. strtol would accept 0x3a and -001, but the
  // parser must refuse both.
  for (const auto& c : cases) {
    EXPECT_EQ(ParseUsbIdText(c.text.data(), c.text.size()), c.expected) << c.text;
  }
}

}  // namespace
