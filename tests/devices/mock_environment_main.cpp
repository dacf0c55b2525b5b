// The device tests run in umockdev's mock environment, so that hidapi, libudev
// and the presence library find the test bed's /sys and /dev.
#include <gtest/gtest.h>

#include "device_test_bed.h"

int main(int argc, char** argv) {
  EnterMockEnvironment(argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
