// A small skin on the fake backend: every picture the default skin names (a few
// opaque pixels each, blue 200; the background 600 x 400 and black) and a
// skin.ini laid out like the default one, in which a test can replace any entry.
#pragma once

#include <string>

#include "platform/fake/platform.h"

namespace fake_skin {

inline const WString kModule = u"C:\\Updater\\";
inline const WString kSkins = u"C:\\Updater\\skins\\";

inline const char kIni[] =
    "[MAINSCREENNEW]\r\nMain=background.png\r\n"
    "[MAIN]\r\n"
    "1=btnPng_min,516,8,32,32, ,FALSE\r\n2=btnPng_close,556,8,32,32, ,FALSE\r\n"
    "3=button,444,306,140,40,Next,FALSE\r\n4=button,444,306,140,40,Update,FALSE\r\n"
    "5=button,444,306,140,40,Done,FALSE\r\n6=buttonalt,184,306,140,40,Back,FALSE\r\n"
    "7=filebtn,184,252,400,44,Click here to select update file,FALSE\r\n8=progress,184,264,400,20,,FALSE\r\n"
    "[TEXT]\r\n"
    "TITILE=title,52,12,420,24,Updater,0\r\nPGMAIN_TEXT1=main,32,66,540,36,Welcome!,0\r\n"
    "PGUPDATE_VER=version,184,166,400,30,unknown,0\r\nPGUPDATING_SCHEDILE=percent,36,202,65,27,0%,0\r\n"
    "PGSUCCESS_TEXT1=text,184,134,400,30,Installed.,0\r\n"
    "[PNG]\r\n"
    "LOGO=logo,14,10,28,28,logo.png,0\r\nDONGLE=device,40,58,96,96,dongle.png,0\r\n";

// The pictures and the folder; skin.ini is the caller's.
inline void AddPictures(FakePlatform& fake) {
  const auto add = [&](const WString& name, int width, int height, uint8_t blue = 200) {
    fake.files.AddFile(kSkins + name, "png");
    Picture picture(width, height);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        picture.Row(y)[x * 4] = blue;
        picture.Row(y)[x * 4 + 3] = 255;
      }
    fake.images.AddPicture(kSkins + name, std::move(picture));
  };
  fake.files.AddDirectory(kModule);
  fake.files.AddDirectory(kSkins);
  add(u"background.png", 600, 400, 0);
  for (const char16_t* set :
       {u"btnPng", u"min", u"close", u"button", u"buttonalt", u"filebtn", u"progress", u"progress_bar"})
    for (const char16_t* state : {u"_normal.png", u"_over.png", u"_down.png", u"_disable.png"})
      add(WString(set) + state, 8, 8);
  add(u"logo.png", 28, 28);
  add(u"dongle.png", 96, 96);
}

// kIni with the line of `key` (as "key=") replaced by "key=value".
inline std::string IniWith(const std::string& key, const std::string& value) {
  std::string ini = kIni;
  const size_t at = ini.find("\n" + key + "=");
  if (at == std::string::npos) return ini;
  const size_t end = ini.find("\r\n", at + 1);
  return ini.replace(at + 1, end - at - 1, key + "=" + value);
}

}  // namespace fake_skin
