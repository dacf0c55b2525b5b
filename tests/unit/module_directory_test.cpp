/*
 * Checks that MakeModuleDirectory turns a program's path into its folder, keeping the last
 * separator. The path is first cut to one code unit less than the capacity, and a path without a
 * separator gives an empty folder.
 */
#include "app/module_directory.h"

#include <gtest/gtest.h>

namespace {

TEST(ModuleDirectory, CutsAfterTheLastSeparatorWithinTheBuffer) {
  // At 304 code units this folder is longer than 260 but fits in 4096, so that case keeps it
  // whole.
  const WString longFolder = u"C:\\" + WString(300, u'a') + u"\\";
  const struct {
    WString path;
    char16_t separator;
    size_t capacity;
    WString expected;
  } cases[] = {
      {u"C:\\A\\B\\updater.exe", u'\\', 260, u"C:\\A\\B\\"},
      {u"D:\\Tools\\Updater\\HT40QUpdater.exe", u'\\', 260, u"D:\\Tools\\Updater\\"},
      {u"/opt/ht40q/HT40QUpdater", u'/', 4096, u"/opt/ht40q/"},
      {u"updater.exe", u'\\', 260, u""},
      {u"", u'\\', 260, u""},
      // Cut to 259 code units first: the last separator inside that is the one kept.
      {u"C:\\x\\" + WString(300, u'b') + u"\\u.exe", u'\\', 260, u"C:\\x\\"},
      {longFolder + u"u.exe", u'\\', 4096, longFolder},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MakeModuleDirectory(c.path, c.separator, c.capacity), c.expected) << Utf16ToUtf8(c.path);
  }
}

TEST(ModuleDirectory, NeverLongerThanTheBuffer) {
  // The separator after the 255 letters is code unit 259, the last one kept, so "d\" is lost.
  const WString path = u"C:\\" + WString(255, u'c') + u"\\d\\e.exe";
  const WString directory = MakeModuleDirectory(path, u'\\', 260);
  EXPECT_LE(directory.size(), 259u);
  EXPECT_EQ(directory, u"C:\\" + WString(255, u'c') + u"\\");
}

}  // namespace
