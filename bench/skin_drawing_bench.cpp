// Skin drawing costs on the Linux backend: one page text, a page's texts, one
// skin.ini lookup, and the picture arithmetic on a window-sized picture.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "picture/bitmap_helpers.h"
#include "picture/scaled_blend.h"
#include "platform/linux/codepage.h"
#include "platform/linux/files.h"
#include "platform/linux/images.h"
#include "platform/linux/text.h"
#include "skin/skin_drawing.h"

namespace {

// The trailing slash lets relative paths such as skins/skin.ini be appended directly.
const WString kModuleDirectory = Utf8ToUtf16(UPDATER_SOURCE_DIR "/");

// Members are initialised in declaration order, so files, codepage, text, images and fontName must
// stay above the skinFile and painter initialisers that use them. The constructor body runs last,
// so painter is built before skinFile has its path.
struct Skin {
  Skin() { skinFile.SetPath(kModuleDirectory + u"skins/skin.ini"); }
  LinuxFiles files;
  LinuxCodepage codepage;
  LinuxTextRenderer text;
  LinuxImageDecoder images;
  SkinFile skinFile{files, codepage};
  WString fontName = u"DejaVuSans.ttf";
  SkinPainter painter{text, images, skinFile, kModuleDirectory, u'/', fontName, [] { return WString(); }};
};

// An opaque canvas of one flat colour, four bytes to a pixel, with 255 in the fourth byte of each.
Picture Window() {
  Picture picture(599, 399);
  for (int y = 0; y < picture.Height(); ++y)
    for (int x = 0; x < picture.Width(); ++x) {
      uint8_t* p = picture.Row(y) + x * 4;
      p[0] = 40, p[1] = 36, p[2] = 32, p[3] = 255;
    }
  return picture;
}

void DrawSkinTextOneLine(benchmark::State& state) {
  Skin skin;
  Picture canvas = Window();
  // Skin and canvas are built outside the loop, so their set-up is not timed. The canvas is not
  // cleared between rounds: each text lands on the ones before it.
  for (auto _ : state) skin.painter.DrawSkinText(canvas, u"TEXT", u"PGUPDATE_TEXT", 22, 0, 0xFFFFFF, u"");
  benchmark::DoNotOptimize(canvas.Data());
}
BENCHMARK(DrawSkinTextOneLine)->Unit(benchmark::kMicrosecond);

// One iteration draws eight texts, so the reported time is for the whole set, not for one text.
void DrawSkinTextsOfThePage(benchmark::State& state) {
  Skin skin;
  Picture canvas = Window();
  for (auto _ : state) {
    skin.painter.DrawSkinText(canvas, u"TEXT", u"TITILE", 16, 0, 0xFFFFFF, u"");
    skin.painter.DrawSkinText(canvas, u"TEXT", u"BOTTOM", 12, 0, 0x999999, u"");
    skin.painter.DrawSkinText(canvas, u"TEXT", u"PGSUCCESS_SUCCESS", 51, 0, 0xFFFFFF, u"");
    for (const char16_t* key : {u"PGSUCCESS_TEXT1", u"PGSUCCESS_TEXT2", u"PGSUCCESS_TEXT3", u"PGSUCCESS_TEXT4"})
      skin.painter.DrawSkinText(canvas, u"TEXT", key, 22, 0, 0xFFFFFF, u"");
    skin.painter.DrawSkinText(canvas, u"TEXT", u"PGSUCCESS_VER", 22, 1, 0xFFFFFF, u"v1.0.5");
  }
  benchmark::DoNotOptimize(canvas.Data());
}
BENCHMARK(DrawSkinTextsOfThePage)->Unit(benchmark::kMicrosecond);

void GetStringFrom200Lines(benchmark::State& state) {
  const std::string path = "/tmp/ht40q-bench-skin.ini";
  {
    // The inner block closes the stream, which flushes the file before GetString reads it. Binary
    // mode keeps the \r\n endings exactly as written.
    std::ofstream ini(path, std::ios::binary);
    for (int section = 0; section < 10; ++section) {
      ini << "[SECTION" << section << "]\r\n";
      for (int key = 0; key < 19; ++key)
        ini << "KEY" << key << "=t," << key << ",10,200,30,Some text of a skin entry " << key << ",0\r\n";
    }
    // Ten sections of one header and 19 keys make 200 lines; the wanted entry comes after them, on
    // the very last line.
    ini << "[TEXT]\r\nPGSUCCESS_TEXT4=t,184,240,400,30,Press Done to finish.,0\r\n";
  }
  LinuxFiles files;
  LinuxCodepage codepage;
  SkinFile skin(files, codepage);
  skin.SetPath(Utf8ToUtf16(path));
  for (auto _ : state) benchmark::DoNotOptimize(skin.GetString(u"TEXT", u"PGSUCCESS_TEXT4", u""));
  std::remove(path.c_str());
}
BENCHMARK(GetStringFrom200Lines)->Unit(benchmark::kMicrosecond);

Picture HalfTransparent() {
  Picture picture(600, 400);
  for (int y = 0; y < 400; ++y)
    for (int x = 0; x < 600; ++x) {
      uint8_t* p = picture.Row(y) + x * 4;
      // The casts wrap at 256: x = 200, y = 100 gives 300, stored as 44. A row of 600 pixels
      // therefore runs through every value of the fourth byte, 0 and 255 included.
      p[0] = static_cast<uint8_t>(x), p[1] = static_cast<uint8_t>(y), p[2] = 200, p[3] = static_cast<uint8_t>(x + y);
    }
  return picture;
}

void Premultiply600x400(benchmark::State& state) {
  const Picture straight = HalfTransparent();
  for (auto _ : state) {
    // Premultiply changes the picture in place, so each round needs a fresh copy of the straight
    // one; the copy is made with the clock stopped.
    state.PauseTiming();
    Picture picture = straight;
    state.ResumeTiming();
    Premultiply(picture);
    benchmark::DoNotOptimize(picture.Data());
  }
}
BENCHMARK(Premultiply600x400)->Unit(benchmark::kMicrosecond);

void AlphaBlend600x400(benchmark::State& state) {
  Picture source = HalfTransparent();
  // Done once before the loop, so only the blend is timed.
  Premultiply(source);
  Picture canvas = Window();
  for (auto _ : state) {
    AlphaBlend(canvas, {0, 0}, source, {0, 0, 600, 400});
    benchmark::DoNotOptimize(canvas.Data());
  }
}
BENCHMARK(AlphaBlend600x400)->Unit(benchmark::kMicrosecond);

void BlendScaled600x400(benchmark::State& state) {
  Picture source = HalfTransparent();
  Premultiply(source);
  Picture canvas = Window();
  // Multiplying before dividing keeps the 3:2 shape exact: 600 gives 600x400, the source's own
  // size, and 450 gives 900 / 3 = 300, a reduction to three quarters.
  const Rect target{0, 0, static_cast<int>(state.range(0)), static_cast<int>(state.range(0)) * 2 / 3};
  for (auto _ : state) {
    BlendScaled(canvas, target, source);
    benchmark::DoNotOptimize(canvas.Data());
  }
}
BENCHMARK(BlendScaled600x400)->Arg(600)->Arg(450)->Unit(benchmark::kMicrosecond);

}  // namespace

// Defines main, so it has to stay outside the unnamed namespace.
BENCHMARK_MAIN();
