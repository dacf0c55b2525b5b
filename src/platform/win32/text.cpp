#include "platform/win32/text.h"

#include <windows.h>

#include <gdiplus.h>

#include "platform/win32/wide.h"

bool Win32TextRenderer::Startup() {
  Gdiplus::GdiplusStartupInput input;
  ULONG_PTR token = 0;
  const bool started = Gdiplus::GdiplusStartup(&token, &input, nullptr) == Gdiplus::Ok;
  token_ = token;
  return started;
}

void Win32TextRenderer::Shutdown() {
  if (token_ != 0) Gdiplus::GdiplusShutdown(static_cast<ULONG_PTR>(token_));
  token_ = 0;
}

void Win32TextRenderer::RenderText(Picture& target, const TextStyle& style, const Rect& layout, const WString& text) {
  if (target.IsEmpty()) return;
  Gdiplus::Bitmap bitmap(target.Width(), target.Height(), target.Stride(), PixelFormat32bppPARGB, target.Data());
  Gdiplus::Graphics graphics(&bitmap);
  Gdiplus::PrivateFontCollection collection;
  collection.AddFontFile(ToWide(style.fontFile).c_str());
  Gdiplus::FontFamily family;
  int found = 0;
  collection.GetFamilies(1, &family, &found);
  Gdiplus::FontFamily arial(L"Arial");
  Gdiplus::Font font(found == 1 ? &family : &arial, style.emSizePixels, Gdiplus::FontStyleRegular, Gdiplus::UnitPixel);
  Gdiplus::StringFormat format(0, LANG_NEUTRAL);
  format.SetAlignment(static_cast<Gdiplus::StringAlignment>(style.align));
  format.SetLineAlignment(Gdiplus::StringAlignmentCenter);
  const Gdiplus::Color colour(255, style.colorRef & 0xFF, (style.colorRef >> 8) & 0xFF, (style.colorRef >> 16) & 0xFF);
  Gdiplus::SolidBrush brush(colour);
  graphics.SetTextRenderingHint(Gdiplus::TextRenderingHintAntiAlias);
  graphics.SetCompositingQuality(Gdiplus::CompositingQualityHighQuality);
  const Gdiplus::RectF area(static_cast<Gdiplus::REAL>(layout.left), static_cast<Gdiplus::REAL>(layout.top),
                            static_cast<Gdiplus::REAL>(layout.Width()), static_cast<Gdiplus::REAL>(layout.Height()));
  const std::wstring wide = ToWide(text);
  graphics.DrawString(wide.c_str(), static_cast<INT>(wide.size()), &font, area, &format, &brush);
}

int Win32TextRenderer::MeasureCaptionWidth(const WString& faceName, int height, int weight, const WString& text) {
  HDC context = CreateCompatibleDC(nullptr);
  HFONT font = CreateFontW(height, 0, 0, 0, weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 6, FF_SWISS,
                           ToWide(faceName).c_str());
  HGDIOBJ previous = SelectObject(context, font);
  SIZE size{};
  const std::wstring wide = ToWide(text);
  GetTextExtentPoint32W(context, wide.c_str(), static_cast<int>(wide.size()), &size);
  SelectObject(context, previous);
  DeleteObject(font);
  DeleteDC(context);
  return size.cx;
}
