// Windows images backend: DecodePicture (GDI+) and DecodeBackground (OLE, then GDI+).
#include "platform/win32/images.h"

#include <windows.h>

#include <gdiplus.h>
#include <ole2.h>
#include <olectl.h>

#include <cstring>

#include "platform/win32/wide.h"

namespace {

constexpr int kLargestSide = 8192;
constexpr DWORD kLargestFile = DWORD{256} << 20;

bool SaneSize(long long width, long long height) {
  return width > 0 && height > 0 && width <= kLargestSide && height <= kLargestSide;
}

// The bitmap's pixels, 32 bits top-down through GetDIBits, made opaque.
Picture FromBitmapHandle(HBITMAP handle) {
  BITMAP info{};
  if (GetObjectW(handle, sizeof info, &info) == 0 || !SaneSize(info.bmWidth, info.bmHeight)) return Picture();
  Picture picture(info.bmWidth, info.bmHeight);
  BITMAPINFO format{};
  format.bmiHeader.biSize = sizeof format.bmiHeader;
  format.bmiHeader.biWidth = info.bmWidth;
  format.bmiHeader.biHeight = -info.bmHeight;
  format.bmiHeader.biPlanes = 1;
  format.bmiHeader.biBitCount = 32;
  format.bmiHeader.biCompression = BI_RGB;
  HDC context = CreateCompatibleDC(nullptr);
  const int rows =
      GetDIBits(context, handle, 0, static_cast<UINT>(info.bmHeight), picture.Data(), &format, DIB_RGB_COLORS);
  DeleteDC(context);
  if (rows != info.bmHeight) return Picture();
  for (size_t i = 3; i < static_cast<size_t>(picture.Stride()) * static_cast<size_t>(picture.Height()); i += 4)
    picture.Data()[i] = 255;
  return picture;
}

// The whole file in movable global memory, or nullptr.
HGLOBAL ReadIntoGlobal(const WString& path, DWORD& size) {
  HANDLE file = CreateFileW(ToWide(path).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return nullptr;
  size = GetFileSize(file, nullptr);
  HGLOBAL memory = nullptr;
  if (size != INVALID_FILE_SIZE && size > 0 && size <= kLargestFile) memory = GlobalAlloc(GMEM_MOVEABLE, size);
  if (memory != nullptr) {
    void* bytes = GlobalLock(memory);
    DWORD read = 0;
    const bool whole = bytes != nullptr && ReadFile(file, bytes, size, &read, nullptr) && read == size;
    GlobalUnlock(memory);
    if (!whole) memory = GlobalFree(memory);  // GlobalFree gives nullptr on success
  }
  CloseHandle(file);
  return memory;
}

Picture DecodeWithOle(const WString& path) {
  DWORD size = 0;
  HGLOBAL memory = ReadIntoGlobal(path, size);
  if (memory == nullptr) return Picture();
  IStream* stream = nullptr;
  if (CreateStreamOnHGlobal(memory, TRUE, &stream) != S_OK) {
    GlobalFree(memory);
    return Picture();
  }
  IPicture* loaded = nullptr;
  const HRESULT result =
      OleLoadPicture(stream, static_cast<LONG>(size), FALSE, IID_IPicture, reinterpret_cast<void**>(&loaded));
  stream->Release();
  if (FAILED(result) || loaded == nullptr) return Picture();
  Picture picture;
  SHORT type = PICTYPE_NONE;
  OLE_HANDLE handle = 0;
  if (loaded->get_Type(&type) == S_OK && type == PICTYPE_BITMAP && loaded->get_Handle(&handle) == S_OK)
    picture = FromBitmapHandle(reinterpret_cast<HBITMAP>(static_cast<UINT_PTR>(handle)));
  loaded->Release();
  return picture;
}

}  // namespace

Picture Win32ImageDecoder::DecodePicture(const WString& path) {
  // GDI+ reads the header here; the pixels are decoded when they are locked.
  Gdiplus::Bitmap bitmap(ToWide(path).c_str());
  if (bitmap.GetLastStatus() != Gdiplus::Ok) return Picture();
  const int width = static_cast<int>(bitmap.GetWidth());
  const int height = static_cast<int>(bitmap.GetHeight());
  if (!SaneSize(width, height)) return Picture();
  Gdiplus::Rect area(0, 0, width, height);
  Gdiplus::BitmapData data{};
  if (bitmap.LockBits(&area, Gdiplus::ImageLockModeRead, PixelFormat32bppARGB, &data) != Gdiplus::Ok) return Picture();
  Picture picture(width, height);
  for (int y = 0; y < height; ++y)
    std::memcpy(picture.Row(y), static_cast<const uint8_t*>(data.Scan0) + static_cast<ptrdiff_t>(y) * data.Stride,
                static_cast<size_t>(picture.Stride()));
  bitmap.UnlockBits(&data);
  return picture;
}

Picture Win32ImageDecoder::DecodeBackground(const WString& path) {
  Picture picture = DecodeWithOle(path);
  return picture.IsEmpty() ? DecodePicture(path) : picture;
}
