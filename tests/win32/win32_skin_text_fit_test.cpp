// Every text of the default skin fits its box when GDI+ lays it out, at 1, 1.5
// and 2 device pixels per logical one.
#include <windows.h>

#include <gtest/gtest.h>

#include "../linux/skin_text_fit.h"
#include "platform/win32/codepage.h"
#include "platform/win32/files.h"
#include "platform/win32/images.h"
#include "platform/win32/text.h"
#include "render_test_paths.h"

namespace {

TEST(Win32SkinTextFit, EveryTextOfTheDefaultSkinFitsItsBoxAtEachScale) {
  Win32TextRenderer text;
  ASSERT_TRUE(text.Startup());
  {
    Win32Files files;
    Win32Codepage codepage;
    Win32ImageDecoder images;
    const WString module = WinePath(UPDATER_SOURCE_DIR "/");
    SkinFile skin(files, codepage);
    skin.SetPath(module + u"skins\\skin.ini");
    const WString font = skin.GetString(u"GLOBAL", u"FONTTTF", u"");
    SkinPainter painter(text, images, skin, module, u'\\', font, [] { return WString(); });
    skin_text_fit::ExpectEveryTextFits(text, painter, skin);
  }
  text.Shutdown();
}

}  // namespace
