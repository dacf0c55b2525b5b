/*
 * Draws batches of text into a picture's own pixels with GDI+, and measures caption widths with
 * plain GDI. Startup has to come before drawing, since the GDI+ calls need its token. For each
 * run, RenderTexts finds a font family through CollectionOf, falls back to Arial when that gives
 * none, and reuses families and fonts within the batch. Font collections outlive the batch and are
 * shared by later ones until Shutdown.
 */
#include "platform/win32/text.h"

#include <windows.h>

#include <gdiplus.h>

#include <map>
#include <memory>
#include <utility>

#include "platform/win32/wide.h"

Win32TextRenderer::Win32TextRenderer() = default;
Win32TextRenderer::~Win32TextRenderer() { Shutdown(); }

bool Win32TextRenderer::Startup() {
  Gdiplus::GdiplusStartupInput input;
  ULONG_PTR token = 0;
  const bool started = Gdiplus::GdiplusStartup(&token, &input, nullptr) == Gdiplus::Ok;
  token_ = token;
  return started;
}

// Can be called twice: the token is zeroed after use, so the destructor's call finds nothing left
// to stop.
void Win32TextRenderer::Shutdown() {
  collections_.clear();  // GDI+ objects go before GDI+ itself
  if (token_ != 0) Gdiplus::GdiplusShutdown(static_cast<ULONG_PTR>(token_));
  token_ = 0;
}

Gdiplus::PrivateFontCollection* Win32TextRenderer::CollectionOf(const WString& fontFile) {
  const std::wstring path = ToWide(fontFile);
  // Access 0 asks only for the file's metadata, and the full sharing flags let others keep
  // reading, writing or deleting the file meanwhile.
  HANDLE file = CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return nullptr;
  BY_HANDLE_FILE_INFORMATION information{};
  const bool known = GetFileInformationByHandle(file, &information) != 0;
  CloseHandle(file);
  if (!known) return nullptr;
  // The high half is widened before the shift, as shifting a 32-bit value by 32 is undefined. High
  // 1 and low 2 give 4294967298.
  const std::pair<unsigned long long, unsigned long long> key{
      information.dwVolumeSerialNumber,
      (static_cast<unsigned long long>(information.nFileIndexHigh) << 32) | information.nFileIndexLow};
  auto& collection = collections_[key];
  if (collection == nullptr) {
    collection = std::make_unique<Gdiplus::PrivateFontCollection>();
    // A file GDI+ cannot load leaves an empty collection in the map; RenderTexts then finds no
    // family in it and uses Arial.
    collection->AddFontFile(path.c_str());
  }
  return collection.get();
}

void Win32TextRenderer::RenderTexts(Picture& target, const std::vector<TextRun>& runs) {
  if (target.IsEmpty() || runs.empty()) return;
  // Wraps the picture's memory instead of copying it, so drawing lands in the target directly. The
  // target's buffer must stay in place until bitmap and graphics are destroyed.
  Gdiplus::Bitmap bitmap(target.Width(), target.Height(), target.Stride(), PixelFormat32bppPARGB, target.Data());
  Gdiplus::Graphics graphics(&bitmap);
  graphics.SetTextRenderingHint(Gdiplus::TextRenderingHintAntiAlias);
  graphics.SetCompositingQuality(Gdiplus::CompositingQualityHighQuality);
  Gdiplus::StringFormat format(0, LANG_NEUTRAL);
  format.SetLineAlignment(Gdiplus::StringAlignmentCenter);
  Gdiplus::SolidBrush brush(Gdiplus::Color(255, 0, 0, 0));
  // The fallback face is only looked up for a font file that cannot be used.
  std::unique_ptr<Gdiplus::FontFamily> arial;
  // The runs of one paint share their font file and a few sizes: each family
  // is found, and each font made, once for all of them.
  std::map<WString, std::unique_ptr<Gdiplus::FontFamily>> families;
  // Keyed by the family's address, which stays fixed because the map entries and arial own their
  // families on the heap until the batch ends.
  std::map<std::pair<const Gdiplus::FontFamily*, float>, std::unique_ptr<Gdiplus::Font>> fonts;
  for (const TextRun& run : runs) {
    const TextStyle& style = run.style;
    std::unique_ptr<Gdiplus::FontFamily>& family = families[style.fontFile];
    if (family == nullptr) {
      family = std::make_unique<Gdiplus::FontFamily>();
      Gdiplus::PrivateFontCollection* collection = CollectionOf(style.fontFile);
      int found = 0;
      if (collection != nullptr) collection->GetFamilies(1, family.get(), &found);
      // A failed lookup leaves the entry null, so the next run with this font file tries again.
      if (found != 1) family.reset();
    }
    if (family == nullptr && arial == nullptr) arial = std::make_unique<Gdiplus::FontFamily>(L"Arial");
    const Gdiplus::FontFamily* face = family != nullptr ? family.get() : arial.get();
    std::unique_ptr<Gdiplus::Font>& font = fonts[{face, style.emSizePixels}];
    if (font == nullptr)
      font = std::make_unique<Gdiplus::Font>(face, style.emSizePixels, Gdiplus::FontStyleRegular, Gdiplus::UnitPixel);
    // The cast relies on the style's alignment numbers matching GDI+: 0 near, 1 centre, 2 far.
    format.SetAlignment(static_cast<Gdiplus::StringAlignment>(style.align));
    // A COLORREF keeps red in its lowest byte: 0x00332211 becomes red 0x11, green 0x22, blue 0x33,
    // with alpha fixed at 255.
    brush.SetColor(
        Gdiplus::Color(255, style.colorRef & 0xFF, (style.colorRef >> 8) & 0xFF, (style.colorRef >> 16) & 0xFF));
    const Rect& layout = run.layout;
    const Gdiplus::RectF area(static_cast<Gdiplus::REAL>(layout.left), static_cast<Gdiplus::REAL>(layout.top),
                              static_cast<Gdiplus::REAL>(layout.Width()), static_cast<Gdiplus::REAL>(layout.Height()));
    const std::wstring wide = ToWide(run.text);
    graphics.DrawString(wide.c_str(), static_cast<INT>(wide.size()), font.get(), area, &format, &brush);
  }
}

int Win32TextRenderer::MeasureCaptionWidth(const WString& faceName, int height, int weight, const WString& text) {
  HDC context = CreateCompatibleDC(nullptr);
  HFONT font = CreateFontW(height, 0, 0, 0, weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 6, FF_SWISS,
                           ToWide(faceName).c_str());
  HGDIOBJ previous = SelectObject(context, font);
  SIZE size{};
  const std::wstring wide = ToWide(text);
  GetTextExtentPoint32W(context, wide.c_str(), static_cast<int>(wide.size()), &size);
  // The old font goes back first, because a font still selected into a device context must not be
  // deleted.
  SelectObject(context, previous);
  DeleteObject(font);
  DeleteDC(context);
  return size.cx;
}
