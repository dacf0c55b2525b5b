// The file dialog's filter lists a kind's files whatever the case of their
// extension, as the Windows dialog does.
#include <gtest/gtest.h>

#include "platform/linux/file_filter.h"

namespace {

// Puts one file name through the GTK filter built for a pattern, and a table checks the answers:
// case is ignored, but the pattern must match to the name's end, so x.ef.bak and x.eff stay out.
bool Listed(const char* pattern, const char* fileName) {
  GtkFileFilter* filter = NewCaseInsensitiveFilter("filter", pattern);
  // A floating reference, if the filter has one, becomes this function's own, for the unref below
  // to drop.
  g_object_ref_sink(filter);
  GtkFileFilterInfo info{};
  info.contains = GTK_FILE_FILTER_DISPLAY_NAME;
  info.display_name = fileName;
  const bool listed = gtk_file_filter_filter(filter, &info) != FALSE;
  g_object_unref(filter);
  return listed;
}

TEST(LinuxFileFilter, ListsTheKindsFilesInAnyCaseAndNoOthers) {
  struct Case {
    const char* pattern;
    const char* fileName;
    bool listed;
  };
  for (const Case& c :
       {Case{"*.ef", "HT40Q_6201_V1.0.5_x.ef", true}, Case{"*.ef", "X.EF", true}, Case{"*.ef", "x.eF", true},
        Case{"*.ef", "x.ff", false}, Case{"*.ef", "x.ef.bak", false}, Case{"*.ef", "x.eff", false},
        Case{"*.ff", "HT40Q_6202_V2.FF", true}, Case{"*.ff", "x.Ff", true}, Case{"*.ff", "x.EF", false}}) {
    EXPECT_EQ(Listed(c.pattern, c.fileName), c.listed) << c.pattern << " " << c.fileName;
  }
}

}  // namespace
