// A fuzzed skin.ini, numbers and all, loaded by the main dialog on the fake
// backend, with every page painted: the rectangle arithmetic, the scaled blend,
// the control pictures and the skin load's fall-backs all meet what it holds.
#include <cstddef>
#include <cstdint>
#include <string>

#include "linux/dialog_pages.h"
#include "unit/fake_skin.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FakePlatform fake;
  fake_skin::AddPictures(fake);
  fake.files.AddFile(fake_skin::kSkins + u"skin.ini", std::string(reinterpret_cast<const char*>(data), size));
  const auto pages = dialog_pages::RenderPages(fake.files, fake.codepage, fake.text, fake.images, fake_skin::kModule);
  // The walk reports an update that stalls through the test framework's failures.
  if (pages.size() != 4 || testing::UnitTest::GetInstance()->ad_hoc_test_result().Failed()) __builtin_trap();
  return 0;
}
