// The floor of the start measurement under Wine (tests/e2e/measure.sh): the
// least Win32 program that shows the program's first page, the default skin's
// main page, through the services the program draws it with: the background
// decoded by OLE (GDI+ when OLE cannot), the other pictures by GDI+, the texts
// drawn by GDI+ in one private collection holding the skin's font file. GDI+ is
// started once, one Graphics composes the frame, one Font serves each size; the
// frame is made at the first WM_PAINT and shown with SetDIBitsToDevice in a
// popup window of the program's title and size, centred in the work area.
//
// It leaves out all the program does besides: no skin file is read (the places
// below are the default skin's, from skins/skin.ini), no log, no single-instance
// lock, no device notices or presence library, no UI Automation, no window icon,
// no input, no density awareness, no pictures of states the first frame does not
// show. Usage: first_page_win32.exe SKINS_FOLDER TITLE
#include <windows.h>

#include <gdiplus.h>
#include <ole2.h>
#include <olectl.h>

#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "default_first_page.h"

namespace {

// The frame holds the whole background.
constexpr int kFrameWidth = 600, kFrameHeight = 400;

std::wstring skins;
std::vector<uint32_t> frame;

std::wstring Wide(const char* text) {
  const int length = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
  std::wstring wide(length > 0 ? length - 1 : 0, L'\0');
  if (length > 0) MultiByteToWideChar(CP_ACP, 0, text, -1, wide.data(), length);
  return wide;
}

// The background into the frame: OLE's decoder, whose bitmap is opaque, or GDI+'s when OLE has none.
void DrawBackground(Gdiplus::Graphics& graphics) {
  FILE* file = _wfopen((skins + L"\\background.png").c_str(), L"rb");
  if (file == nullptr) return;
  std::string bytes;
  char block[65536];
  for (size_t read; (read = fread(block, 1, sizeof block, file)) > 0;) bytes.append(block, read);
  fclose(file);
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
  if (memory == nullptr) return;
  std::memcpy(GlobalLock(memory), bytes.data(), bytes.size());
  GlobalUnlock(memory);
  IStream* stream = nullptr;
  if (CreateStreamOnHGlobal(memory, TRUE, &stream) != S_OK) return;
  IPicture* picture = nullptr;
  OLE_HANDLE handle = 0;
  SHORT type = PICTYPE_NONE;
  if (OleLoadPicture(stream, static_cast<LONG>(bytes.size()), FALSE, IID_IPicture,
                     reinterpret_cast<void**>(&picture)) == S_OK &&
      picture->get_Type(&type) == S_OK && type == PICTYPE_BITMAP && picture->get_Handle(&handle) == S_OK) {
    BITMAPINFO format{};
    format.bmiHeader.biSize = sizeof format.bmiHeader;
    format.bmiHeader.biWidth = kFrameWidth;
    format.bmiHeader.biHeight = -kFrameHeight;
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = 32;
    format.bmiHeader.biCompression = BI_RGB;
    HDC context = CreateCompatibleDC(nullptr);
    GetDIBits(context, reinterpret_cast<HBITMAP>(static_cast<UINT_PTR>(handle)), 0, kFrameHeight, frame.data(), &format,
              DIB_RGB_COLORS);
    DeleteDC(context);
    for (uint32_t& pixel : frame) pixel |= 0xFF000000u;
  } else {
    stream->Seek(LARGE_INTEGER{}, STREAM_SEEK_SET, nullptr);
    Gdiplus::Bitmap decoded(stream);
    graphics.DrawImage(&decoded, 0, 0, kFrameWidth, kFrameHeight);
  }
  if (picture != nullptr) picture->Release();
  stream->Release();
}

void DrawPicture(Gdiplus::Graphics& graphics, const wchar_t* name, const Place& clip, int x, int y) {
  Gdiplus::Bitmap picture((skins + L"\\" + name).c_str());
  graphics.SetClip(Gdiplus::Rect(clip.x, clip.y, clip.w, clip.h));
  graphics.DrawImage(&picture, x, y, static_cast<INT>(picture.GetWidth()), static_cast<INT>(picture.GetHeight()));
  graphics.ResetClip();
}

void DrawText(Gdiplus::Graphics& graphics, const Gdiplus::Font& font, const PageText& text,
              Gdiplus::StringAlignment alignment) {
  Gdiplus::StringFormat format(0, LANG_NEUTRAL);
  format.SetAlignment(alignment);
  format.SetLineAlignment(Gdiplus::StringAlignmentCenter);
  const Gdiplus::SolidBrush brush(
      Gdiplus::Color(255, (text.rgb >> 16) & 0xFF, (text.rgb >> 8) & 0xFF, text.rgb & 0xFF));
  const Gdiplus::RectF area(static_cast<Gdiplus::REAL>(text.place.x), static_cast<Gdiplus::REAL>(text.place.y),
                            static_cast<Gdiplus::REAL>(text.place.w), static_cast<Gdiplus::REAL>(text.place.h));
  graphics.DrawString(Wide(text.text).c_str(), -1, &font, area, &format, &brush);
}

void Compose() {
  frame.assign(static_cast<size_t>(kFrameWidth) * kFrameHeight, 0xFF000000u);
  Gdiplus::Bitmap target(kFrameWidth, kFrameHeight, kFrameWidth * 4, PixelFormat32bppPARGB,
                         reinterpret_cast<BYTE*>(frame.data()));
  Gdiplus::Graphics graphics(&target);
  graphics.SetTextRenderingHint(Gdiplus::TextRenderingHintAntiAlias);
  graphics.SetCompositingQuality(Gdiplus::CompositingQualityHighQuality);
  DrawBackground(graphics);

  Gdiplus::PrivateFontCollection fonts;
  fonts.AddFontFile((skins + L"\\Fonts\\DejaVuSans.ttf").c_str());
  Gdiplus::FontFamily family;
  int found = 0;
  fonts.GetFamilies(1, &family, &found);
  const Gdiplus::Font title(&family, 16, Gdiplus::FontStyleRegular, Gdiplus::UnitPixel);
  const Gdiplus::Font footer(&family, 12, Gdiplus::FontStyleRegular, Gdiplus::UnitPixel);
  const Gdiplus::Font page(&family, 25, Gdiplus::FontStyleRegular, Gdiplus::UnitPixel);
  const Gdiplus::Font caption(&family, 20, Gdiplus::FontStyleRegular, Gdiplus::UnitPixel);

  DrawText(graphics, title, kTexts[0], Gdiplus::StringAlignmentNear);
  DrawText(graphics, footer, kTexts[1], Gdiplus::StringAlignmentNear);
  DrawPicture(graphics, L"logo.png", kLogo, kLogo.x, kLogo.y);
  for (size_t i = 2; i < std::size(kTexts); ++i) DrawText(graphics, page, kTexts[i], Gdiplus::StringAlignmentNear);
  for (const auto& [place, icon] : {std::pair{kMinimize, L"min_normal.png"}, std::pair{kClose, L"close_normal.png"}}) {
    DrawPicture(graphics, L"btnPng_normal.png", place, place.x, place.y);
    DrawPicture(graphics, icon, place, place.x + kIconShift, place.y);
  }
  DrawPicture(graphics, L"button_disable.png", kNext, kNext.x, kNext.y);
  DrawText(graphics, caption, kNextCaption, Gdiplus::StringAlignmentCenter);
}

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT) {
    if (frame.empty()) Compose();
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = kFrameWidth;
    info.bmiHeader.biHeight = -kFrameHeight;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    SetDIBitsToDevice(dc, 0, 0, kFrameWidth, kFrameHeight, 0, 0, 0, kFrameHeight, frame.data(), &info, DIB_RGB_COLORS);
    EndPaint(window, &paint);
    return 0;
  }
  if (message == WM_DESTROY) PostQuitMessage(0);
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  if (__argc != 3) return 2;
  skins = Wide(__argv[1]);
  Gdiplus::GdiplusStartupInput input;
  ULONG_PTR token = 0;
  if (Gdiplus::GdiplusStartup(&token, &input, nullptr) != Gdiplus::Ok) return 1;

  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = WindowProc;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
  windowClass.lpszClassName = L"FirstPage";
  RegisterClassExW(&windowClass);
  RECT work{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  HWND window = CreateWindowExW(WS_EX_APPWINDOW, L"FirstPage", Wide(__argv[2]).c_str(), WS_POPUP,
                                work.left + (work.right - work.left - kWidth) / 2,
                                work.top + (work.bottom - work.top - kHeight) / 2, kWidth, kHeight, nullptr, nullptr,
                                instance, nullptr);
  if (window == nullptr) return 1;
  ShowWindow(window, SW_SHOW);
  UpdateWindow(window);
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  frame.clear();
  Gdiplus::GdiplusShutdown(token);
  return 0;
}
