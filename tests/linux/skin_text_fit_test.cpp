// Every text of the default skin fits its box when pango lays it out, at 1, 1.5
// and 2 device pixels per logical one.
#include "skin_text_fit.h"

#include <gtest/gtest.h>

#include "platform/linux/codepage.h"
#include "platform/linux/files.h"
#include "platform/linux/images.h"
#include "platform/linux/text.h"

namespace {

const WString kModuleDirectory = Utf8ToUtf16(UPDATER_SOURCE_DIR "/");

TEST(LinuxSkinTextFit, EveryTextOfTheDefaultSkinFitsItsBoxAtEachScale) {
  LinuxFiles files;
  LinuxCodepage codepage;
  LinuxTextRenderer text;
  LinuxImageDecoder images;
  SkinFile skin(files, codepage);
  skin.SetPath(kModuleDirectory + u"skins/skin.ini");
  const WString font = skin.GetString(u"GLOBAL", u"FONTTTF", u"");
  SkinPainter painter(text, images, skin, kModuleDirectory, u'/', font, [] { return WString(); });
  skin_text_fit::ExpectEveryTextFits(text, painter, skin);
}

}  // namespace
