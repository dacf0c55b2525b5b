// The default skin drawn through GDI+ text and the Windows decoders under Wine;
// each page is saved as build/windows/skin-render/<page>.png to be looked at.
#include <windows.h>

#include <gdiplus.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../linux/dialog_pages.h"
#include "platform/win32/codepage.h"
#include "platform/win32/files.h"
#include "platform/win32/images.h"
#include "platform/win32/text.h"
#include "render_test_paths.h"

namespace {

// Finds GDI+'s own PNG encoder by MIME type and leaves `clsid` untouched when it returns false.
// The buffer is sized by `bytes`, not by `count` entries, because GDI+ puts the strings that the
// entries point to, MimeType among them, in the same block behind the array.
bool PngEncoder(CLSID& clsid) {
  UINT count = 0, bytes = 0;
  Gdiplus::GetImageEncodersSize(&count, &bytes);
  std::vector<uint8_t> storage(bytes);
  auto* encoders = reinterpret_cast<Gdiplus::ImageCodecInfo*>(storage.data());
  Gdiplus::GetImageEncoders(count, bytes, encoders);
  for (UINT i = 0; i < count; ++i)
    if (std::wstring(encoders[i].MimeType) == L"image/png") {
      clsid = encoders[i].Clsid;
      return true;
    }
  return false;
}

TEST(Win32DefaultSkin, EachPageIsDrawnAndSavedForReview) {
  Win32TextRenderer text;
  ASSERT_TRUE(text.Startup());
  {
    // The inner block destroys the bitmaps and decoders before Shutdown, since no GDI+ object may
    // outlive it.
    Win32Files files;
    Win32Codepage codepage;
    Win32ImageDecoder images;
    const WString module = WinePath(UPDATER_SOURCE_DIR "/");
    const auto pages = dialog_pages::RenderPages(files, codepage, text, images, module);
    ASSERT_EQ(pages.size(), 4u);

    const std::wstring output = [] {
      const WString path = WinePath(UPDATER_BINARY_DIR "/skin-render");
      return std::wstring(path.begin(), path.end());
    }();
    // The result is not checked because the folder may be left from an earlier run; a folder that
    // is really absent fails at Save.
    CreateDirectoryW(output.c_str(), nullptr);
    CLSID png{};
    ASSERT_TRUE(PngEncoder(png));
    for (size_t i = 0; i < pages.size(); ++i) {
      // The first page is compared with the second, each later one with the page before it.
      const Picture& previous = pages[i == 0 ? 1 : i - 1].picture;
      Picture canvas = pages[i].picture;
      int changed = 0;
      for (int y = 0; y < canvas.Height(); ++y)
        for (int x = 0; x < canvas.Width() * 4; ++x) changed += canvas.Row(y)[x] != previous.Row(y)[x];
      EXPECT_GT(changed, 5000) << pages[i].name;
      // The bitmap draws on the canvas's memory without copying it, so the canvas has to live
      // until Save is done.
      Gdiplus::Bitmap bitmap(canvas.Width(), canvas.Height(), canvas.Stride(), PixelFormat32bppPARGB, canvas.Data());
      const std::wstring file = output + L"\\" + std::wstring(pages[i].name.begin(), pages[i].name.end()) + L".png";
      EXPECT_EQ(bitmap.Save(file.c_str(), &png, nullptr), Gdiplus::Ok) << pages[i].name;
    }
  }
  text.Shutdown();
}

}  // namespace
