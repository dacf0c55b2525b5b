// Our skin.ini reader against the system's GetPrivateProfileStringW: the same
// small files, the same questions, the same answers.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win32/codepage.h"
#include "platform/win32/files.h"
#include "render_test_paths.h"
#include "skin/skin_file.h"

namespace {

// Each case's bytes are written to a new file in a temporary folder, then every query is put both
// to a SkinFile and to the system, and the two answers must match. The expected values are nowhere
// written down: the system's answer is the expectation, so a new case needs only its content and
// queries. Both sides get the same default text and the same buffer length.
struct Query {
  WString section;
  WString key;
};

struct Case {
  const char* what;
  std::string content;
  std::vector<Query> queries;
};

// Builds the bytes by hand, byte-order mark first and then the low byte before the high one:
// U+4E2D is stored as 2D 4E.
std::string Utf16Le(const std::u16string& text) {
  std::string out = "\xFF\xFE";
  for (char16_t c : text) out += {static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)};
  return out;
}

WString SystemValue(const WString& path, const Query& query) {
  std::vector<wchar_t> buffer(SkinFile::kBufferLength, L'\0');
  const std::wstring section(query.section.begin(), query.section.end());
  const std::wstring key(query.key.begin(), query.key.end());
  const std::wstring file(path.begin(), path.end());
  // The path must be a full one, since the system looks for a bare file name in the Windows
  // folder. The returned length leaves out the closing null, so it bounds the copy below exactly.
  const DWORD length = GetPrivateProfileStringW(section.c_str(), key.c_str(), L"<default>", buffer.data(),
                                                static_cast<DWORD>(buffer.size()), file.c_str());
  return WString(buffer.begin(), buffer.begin() + length);
}

TEST(ProfileDifferential, SkinFileAnswersAsTheSystemDoes) {
  // The lower-case pair checks that case is ignored, and "missing" is in no file, so it must bring
  // back the default.
  const std::vector<Query> common = {{u"TEXT", u"A"}, {u"text", u"a"},  {u"TEXT", u"B"},      {u"TEXT", u"C"},
                                     {u"MAIN", u"1"}, {u"Other", u"A"}, {u"TEXT", u"missing"}};
  const std::string longValue(3000, 'x');
  const std::vector<Case> cases = {
      {"plain", "[TEXT]\r\nA=t,1,2,3,4,Hello,0\r\nB=two\r\n[MAIN]\r\n1=btnPng_min,1,2,3,4,,FALSE\r\n", common},
      {"blanks around names and values", "[ TEXT ]\r\n  A  =  spaced value  \r\n\tB\t=\ttabbed\t\r\n", common},
      {"comments and lines without equals", "[TEXT]\r\n;A=commented\r\nA=real\r\nnoequals\r\nB=x=y\r\n", common},
      {"first key wins, sections merge", "[TEXT]\r\nA=first\r\nA=second\r\n[MAIN]\r\n1=m\r\n[text]\r\nB=later\r\n",
       common},
      {"quotes", "[TEXT]\r\nA=\"quoted\"\r\nB='single'\r\nC=\"unbalanced\r\n", common},
      {"LF and CR line ends", "[TEXT]\nA=lf\n[MAIN]\r1=cr\r", common},
      {"empty values", "[TEXT]\r\nA=\r\nB=   \r\n", common},
      {"keys before any section", "A=orphan\r\n[TEXT]\r\nB=inside\r\n", common},
      {"bracket without close", "[TEXT\r\nA=one\r\n[TEXT]\r\nA=two\r\n", common},
      {"text after the section's bracket", "[TEXT] trailing\r\nA=ok\r\n", common},
      {"long value cut to the buffer", "[TEXT]\r\nA=" + longValue + "\r\n", common},
      {"UTF-8 with a byte-order mark", "\xEF\xBB\xBF[TEXT]\r\nA=caf\xC3\xA9\r\n", common},
      {"UTF-16 with a byte-order mark", Utf16Le(u"[TEXT]\r\nA=\u00e9t\u00e9\r\nB=\u4e2d\r\n"), common},
      {"empty file", "", common},
  };
  Win32Files files;
  Win32Codepage codepage;
  WinTempFolder folder;
  int index = 0;
  for (const auto& c : cases) {
    // A new name for each case: the system may keep a file it has read cached.
    const std::string name = "skin" + std::to_string(index++) + ".ini";
    folder.Write(name, c.content);
    SkinFile skin(files, codepage);
    skin.SetPath(folder.File(name));
    // The default is a visible text so that an empty value and an absent key stay apart: "A="
    // gives an empty string, no A at all gives "<default>".
    for (const auto& query : c.queries)
      EXPECT_EQ(Utf16ToUtf8(skin.GetString(query.section, query.key, u"<default>")),
                Utf16ToUtf8(SystemValue(folder.File(name), query)))
          << c.what << ": [" << Utf16ToUtf8(query.section) << "] " << Utf16ToUtf8(query.key);
  }
}

}  // namespace
