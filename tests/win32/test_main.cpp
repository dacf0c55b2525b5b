// The test programs' entry: gtest's lines reach CTest with plain line ends, so
// CTest's test discovery reads the test names as it does on Linux.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <io.h>
#include <stdio.h>

int main(int argc, char** argv) {
  _setmode(_fileno(stdout), _O_BINARY);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
