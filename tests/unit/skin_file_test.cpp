/*
 * Puts skin file bytes into an in-memory file system and checks what SkinFile returns for a
 * section, a key and a default. The fixture's Read does both steps, and the tables of cases go
 * through it one after another on the same SkinFile object. That works because a lookup reads the
 * file anew, so the content last added is the one searched. The cases move from names and file
 * structure to quotes, length, encodings and junk, and then to the default, the size bound and
 * names holding a NUL.
 */
#include "skin/skin_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/fake/codepage.h"
#include "platform/fake/files.h"

namespace {

const WString kPath = u"C:\\Updater\\skins\\skin.ini";

// Puts the byte order mark first and then two bytes for each code unit, so a surrogate pair goes
// out as its two units in order. U+6E2C becomes 2C 6E in little-endian and 6E 2C in big-endian.
std::string Utf16Bytes(const WString& text, bool bigEndian) {
  std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  for (char16_t c : text) {
    const char high = static_cast<char>(c >> 8);
    const char low = static_cast<char>(c & 0xFF);
    // Bytes are added one char at a time because the high byte of an ASCII letter is zero, and
    // appending a C string would stop there.
    out += bigEndian ? high : low;
    out += bigEndian ? low : high;
  }
  return out;
}

// The mark alone makes the reader take the bytes as UTF-8; the same bytes without it are read as
// ANSI.
std::string Utf8Bom(const WString& text) { return "\xEF\xBB\xBF" + Utf16ToUtf8(text); }

// One lookup in its own file content. A case that must find nothing expects "<default>", the value
// Read passes when no default is given.
struct LookupCase {
  const char* what;
  std::string content;
  WString section;
  WString key;
  WString expected;
};

class SkinFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    files_.AddDirectory(u"C:\\Updater\\skins");
    skin_.SetPath(kPath);
  }

  // Replaces the whole file at kPath before looking up, so no case sees the content of the one
  // before. The marked default tells a key that is missing from a key whose value is empty.
  WString Read(const std::string& content, const WString& section, const WString& key,
               const WString& defaultValue = u"<default>") {
    files_.AddFile(kPath, content);
    return skin_.GetString(section, key, defaultValue);
  }

  void ExpectLookups(const std::vector<LookupCase>& cases) {
    for (const auto& c : cases) EXPECT_EQ(Read(c.content, c.section, c.key), c.expected) << c.what;
  }

  FakeFiles files_;
  FakeCodepage codepage_;
  // Must stay declared after the two fakes: members are built in order of declaration, and this
  // one is built from both.
  SkinFile skin_{files_, codepage_};
};

using SkinFileLookup = SkinFileTest;

TEST_F(SkinFileLookup, FindsValuesByTheProfileRules) {
  // One content for all the cases below, so each lookup also has to pass over the lines meant for
  // the others. It has no byte order mark, so the byte E9 in the last header is decoded by the
  // fake code page as U+00E9.
  const std::string skin =
      "; skin of the updater\r\n"
      "[GLOBAL]\r\n"
      "FONTTTF=Corbel.ttf\r\n"
      "[MAIN]\r\n"
      "1=btnPng_min,520,8,32,32,,FALSE\r\n"
      "  Spaced Key  =   spaced value  \t\r\n"
      "\tTabbed\t=\tx\r\n"
      "Inline=v ;not a comment\r\n"
      "Empty=\r\n"
      "Equals=a=b\r\n"
      "NoEquals\r\n"
      ";Hidden=1\r\n"
      "   ;Indented=1\r\n"
      "[ Padded ]\r\n"
      "k=padded\r\n"
      "[Trailing] anything here\r\n"
      "k=trailing\r\n"
      "[caf\xE9]\r\n"
      "k=latin\r\n";
  // Blanks and tabs go from both ends of names and values but stay inside them: "  Spaced Key  =
  // spaced value  " is found as "spaced key" and gives "spaced value". Letter case is ignored in
  // section and key names, also beyond ASCII, and kept in values.
  const std::vector<LookupCase> cases = {
      {"plain", skin, u"GLOBAL", u"FONTTTF", u"Corbel.ttf"},
      {"section case", skin, u"global", u"FONTTTF", u"Corbel.ttf"},
      {"key case", skin, u"Global", u"fontttf", u"Corbel.ttf"},
      {"number key", skin, u"MAIN", u"1", u"btnPng_min,520,8,32,32,,FALSE"},
      {"blanks around name and value", skin, u"MAIN", u"spaced key", u"spaced value"},
      {"tabs around name and value", skin, u"MAIN", u"Tabbed", u"x"},
      {"requested names are trimmed", skin, u" MAIN\t", u"  1 ", u"btnPng_min,520,8,32,32,,FALSE"},
      {"no inline comments", skin, u"MAIN", u"Inline", u"v ;not a comment"},
      {"an empty value is a value", skin, u"MAIN", u"Empty", u""},
      {"the first = splits", skin, u"MAIN", u"Equals", u"a=b"},
      {"a line without = is no key", skin, u"MAIN", u"NoEquals", u"<default>"},
      {"comment line", skin, u"MAIN", u";Hidden", u"<default>"},
      {"indented comment line", skin, u"MAIN", u";Indented", u"<default>"},
      {"comment key is not the plain key", skin, u"MAIN", u"Hidden", u"<default>"},
      {"blanks inside brackets", skin, u"Padded", u"k", u"padded"},
      {"text after the bracket", skin, u"TRAILING", u"K", u"trailing"},
      {"Latin-1 case folding", skin, u"CAF\u00C9", u"k", u"latin"},
      {"keys of another section", skin, u"GLOBAL", u"1", u"<default>"},
      {"missing section", skin, u"PNG", u"LOGO", u"<default>"},
      {"empty key name", skin, u"MAIN", u"", u"<default>"},
      {"section name as key", skin, u"MAIN", u"[MAIN]", u"<default>"},
  };
  ExpectLookups(cases);
}

TEST_F(SkinFileLookup, StructureOfTheFile) {
  // The search settles on the first section with the requested name and does not go on to a later
  // one, even if only the later one has the key. An empty section name matches a written "[]", not
  // the lines before the first header.
  const std::vector<LookupCase> cases = {
      {"lines before the first section", "k=orphan\n[S]\nj=1\n", u"", u"k", u"<default>"},
      {"an empty section name", "[]\nk=anonymous\n", u"", u"k", u"anonymous"},
      {"LF line ends", "[S]\nk=lf\nj=2\n", u"S", u"j", u"2"},
      {"CR line ends", "[S]\rk=cr\rj=3\r", u"S", u"j", u"3"},
      {"CR line end does not swallow the next line", "[S]\rk=cr\r\rj=3", u"S", u"k", u"cr"},
      {"mixed line ends", "[S]\r\na=1\rb=2\nc=3", u"S", u"c", u"3"},
      {"no final line end", "[S]\nk=last", u"S", u"k", u"last"},
      {"duplicate key: the first wins", "[S]\nk=first\nk=second\n", u"S", u"k", u"first"},
      {"duplicate key in another case", "[S]\nKEY=first\nkey=second\n", u"S", u"key", u"first"},
      {"duplicate section: the first has the key", "[S]\nk=1\n[T]\nk=t\n[S]\nk=2\n", u"S", u"k", u"1"},
      {"duplicate section: only the first is searched", "[S]\na=1\n[T]\nk=t\n[s]\nk=2\n", u"S", u"k", u"<default>"},
      {"a bracket without close is an ordinary line", "[S]\n[broken\nk=1\n", u"S", u"k", u"1"},
      {"a broken header is no section", "[S]\n[broken\nk=1\n", u"broken", u"k", u"<default>"},
      {"indented header", "  [S]\nk=1\n", u"S", u"k", u"1"},
      {"header ends at the first bracket", "[a]b]\nk=1\n", u"a", u"k", u"1"},
      {"empty file", "", u"S", u"k", u"<default>"},
      {"only blanks and line ends", " \r\n\t\n\r", u"S", u"k", u"<default>"},
  };
  ExpectLookups(cases);
}

TEST_F(SkinFileLookup, RemovesOnePairOfMatchingQuotes) {
  // Blanks are trimmed before the quotes are looked at, so those inside the quotes survive. A pair
  // goes only if the first and last characters are the same quote and are two separate characters:
  // a lone quote stays, and "a"b" in quotes loses just its outer ones.
  const struct {
    std::string value;
    WString expected;
  } cases[] = {
      {"\"double\"", u"double"},
      {"'single'", u"single"},
      {"  \" kept blanks \"  ", u" kept blanks "},
      {"\"\"", u""},
      {"''", u""},
      {"\"", u"\""},
      {"'", u"'"},
      {"\"mixed'", u"\"mixed'"},
      {"\"open", u"\"open"},
      {"close\"", u"close\""},
      {"\"a\"b\"", u"a\"b"},
      {"\"\"twice\"\"", u"\"twice\""},
      {"in \"the\" middle", u"in \"the\" middle"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Read("[S]\nk=" + c.value + "\n", u"S", u"k"), c.expected) << c.value;
  }
}

TEST_F(SkinFileLookup, CutsAValueToTheBuffer) {
  // A value holds at most 2047 characters, which is a buffer of 2048 with its terminating zero.
  // Quotes go before the cut: 2047 characters in quotes take 2049 in the file and still come back
  // whole.
  const struct {
    size_t length;
    bool quoted;
    size_t expected;
  } cases[] = {
      {2046, false, 2046},   {2047, false, 2047}, {2048, false, 2047}, {2049, false, 2047},
      {100000, false, 2047}, {2047, true, 2047},  {2048, true, 2047},  {2046, true, 2046},
  };
  for (const auto& c : cases) {
    std::string value(c.length, 'v');
    value[0] = 'A';  // the kept part must be the beginning
    if (c.quoted) value = "\"" + value + "\"";
    WString expected(c.expected, u'v');
    if (c.expected > 0) expected[0] = u'A';
    EXPECT_EQ(Read("[S]\nk=" + value + "\nnext=1\n", u"S", u"k"), expected) << c.length << " quoted " << c.quoted;
  }
}

TEST_F(SkinFileLookup, DecodesEachEncoding) {
  // The text mixes a letter that Latin-1 has, two characters it lacks and one that needs a
  // surrogate pair, so a decoder that drops or swaps units cannot pass.
  const WString unicodeSkin = u"[Text]\r\nTITILE=t,0,0,10,10,Caf\u00E9 \u6E2C\u8A66 \U0001F3A7,0\r\n";
  const WString expected = u"t,0,0,10,10,Caf\u00E9 \u6E2C\u8A66 \U0001F3A7,0";
  // The odd last byte is half a code unit and must not disturb the value before it. In the
  // malformed case FF can never occur in UTF-8, so it becomes U+FFFD and the b after it is kept;
  // the literal is split there because b would otherwise be read as part of the hex escape.
  const struct {
    const char* what;
    std::string content;
    WString expected;
  } cases[] = {
      {"UTF-16LE with mark", Utf16Bytes(unicodeSkin, false), expected},
      {"UTF-16BE with mark", Utf16Bytes(unicodeSkin, true), expected},
      {"UTF-8 with mark", Utf8Bom(unicodeSkin), expected},
      // Without a mark the bytes are ANSI: the fake code page is Latin-1.
      {"ANSI", "[Text]\r\nTITILE=Caf\xE9\r\n", u"Caf\u00E9"},
      {"UTF-8 without mark is read as ANSI", "[Text]\nTITILE=Caf\xC3\xA9\n", u"Caf\u00C3\u00A9"},
      {"UTF-16LE with an odd last byte", Utf16Bytes(u"[Text]\nTITILE=odd\n", false) + "x", u"odd"},
      {"malformed UTF-8",
       "\xEF\xBB\xBF[Text]\nTITILE=a\xFF"
       "b\n",
       u"a\uFFFD"
       "b"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Read(c.content, u"TEXT", u"titile"), c.expected) << c.what;
  }
}

TEST_F(SkinFileLookup, SurvivesBinaryAndHugeFiles) {
  // As long a line as a skin file may hold: most of its bound.
  const std::string hugeLine(SkinFile::kLargestFile - 64, 'x');
  std::string binary;
  // 7919 is odd, so each run of 256 steps gives every byte value once, in the same order on each
  // run of the test. The junk starts with 00 EF, which is no byte order mark, so it is read as
  // ANSI.
  for (int i = 0; i < 4096; ++i) binary += static_cast<char>((i * 7919) & 0xFF);
  // The strings with a NUL give their length, since a plain literal would end at the NUL. The text
  // around hugeLine is at most 13 bytes, well inside the 64 left free, so these files stay under
  // the size bound and are really parsed.
  const struct {
    const char* what;
    std::string content;
    WString expected;
  } cases[] = {
      {"binary junk", binary, u"<default>"},
      {"key after binary junk", binary + "\n[S]\nk=found\n", u"found"},
      // A zero-terminated buffer ends the value at the first NUL.
      {"NUL inside a value", std::string("[S]\nk=a\0b\n", 10), u"a"},
      {"NUL inside a line before the key", std::string("[S]\n\0junk\nk=v\n", 14), u"v"},
      {"near-megabyte junk line", "[S]\n" + hugeLine + "\nk=after\n", u"after"},
      {"near-megabyte value", "[S]\nk=" + hugeLine + "\n", WString(2047, u'x')},
      {"near-megabyte section header", "[" + hugeLine + "]\n[S]\nk=v\n", u"v"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Read(c.content, u"S", u"k"), c.expected) << c.what;
  }
}

TEST_F(SkinFileTest, GivesTheDefaultWhenNothingIsFound) {
  // A default is treated differently from a value in the file: only its trailing spaces go, while
  // a value loses blanks and tabs at both ends. The cuts at a NUL and at 2047 characters apply to
  // both.
  const struct {
    const char* what;
    WString defaultValue;
    WString expected;
  } cases[] = {
      {"plain", u"Segoe UI", u"Segoe UI"},
      {"empty", u"", u""},
      {"trailing spaces go", u"Segoe UI   ", u"Segoe UI"},
      {"leading spaces and trailing tabs stay", u"  a\t", u"  a\t"},
      {"cut at NUL", WString(u"ab\0cd", 5), u"ab"},
      {"cut to the buffer", WString(3000, u'd'), WString(2047, u'd')},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Read("[GLOBAL]\nOTHER=1\n", u"GLOBAL", u"FONTTTF", c.defaultValue), c.expected) << c.what;
  }
}

TEST_F(SkinFileTest, MissingFileOrPathGivesTheDefault) {
  // SetUp adds only the folder, so the path is set but no file is there.
  EXPECT_EQ(skin_.GetString(u"GLOBAL", u"FONTTTF", u"Segoe UI"), u"Segoe UI");
  // Without SetPath the lookup must give the default and not turn to the files; "wrong" would show
  // that it had opened this one.
  files_.AddFile(u"", "[GLOBAL]\nFONTTTF=wrong\n");
  SkinFile unset(files_, codepage_);
  EXPECT_EQ(unset.GetString(u"GLOBAL", u"FONTTTF", u"Segoe UI"), u"Segoe UI");
}

// A larger file is not read at all, so that a skin file of any size costs no
// more than one look at its size, at every lookup.
TEST_F(SkinFileTest, AFileOverTheBoundIsNotRead) {
  // The closing semicolon turns the padding into a comment, so only the size differs between the
  // two files and the key is there in both.
  const std::string start = "[S]\nk=v\n;";
  for (const auto& [size, expected] :
       {std::pair<size_t, WString>{SkinFile::kLargestFile, u"v"}, {SkinFile::kLargestFile + 1, u"<default>"}}) {
    EXPECT_EQ(Read(start + std::string(size - start.size(), 'x'), u"S", u"k"), expected) << size;
    // Readable must agree with the lookup on both sides of the bound: a file of exactly
    // kLargestFile bytes is read, and one byte more is not.
    EXPECT_EQ(skin_.Readable(), expected == u"v") << size;
  }
}

TEST_F(SkinFileTest, ReadsTheFileAnewAtEveryCall) {
  // Both lookups use the same object, so content kept from the first would show up as "old" in the
  // second.
  EXPECT_EQ(Read("[TEXT]\nBOTTOM=old\n", u"TEXT", u"BOTTOM"), u"old");
  EXPECT_EQ(Read("[TEXT]\nBOTTOM=new\n", u"TEXT", u"BOTTOM"), u"new");
}

TEST_F(SkinFileTest, RequestedNamesEndAtNul) {
  const std::string content = "[S]\nk=v\n";
  // The explicit length of 3 carries the NUL and the letter after it into the name; the lookup
  // must drop both and search for S and k.
  EXPECT_EQ(Read(content, WString(u"S\0x", 3), WString(u"k\0y", 3)), u"v");
}

}  // namespace
