// Windows images backend: DecodePicture (GDI+) and DecodeBackground (OLE, then GDI+).
#include "platform/win32/images.h"

#include <windows.h>

#include <gdiplus.h>
#include <ole2.h>
#include <olectl.h>

#include <cstring>
#include <optional>
#include <string>

#include "platform/picture_header.h"
#include "platform/win32/regular_file.h"

namespace {

constexpr int kLargestSide = 8192;
constexpr size_t kLargestFile = size_t{256} << 20;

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

// The file's bytes when a decoder may have them: a file on disk, not cut off,
// of a format whose header tells its size, and of a sane size. Decoders allocate
// the whole picture before they look at its size, and GDI+ and OLE read formats
// (icons, metafiles) whose size is known only once they are decoded.
std::optional<std::string> ReadPictureFile(const WString& path, DWORD shareMode) {
  std::optional<std::string> bytes = ReadRegularFile(path, kLargestFile, shareMode);
  if (!bytes || bytes->empty()) return std::nullopt;
  const PictureHeader header = ReadPictureHeader(*bytes);
  if (header.format == PictureFormat::kUnknown || !header.whole || !SaneSize(header.width, header.height))
    return std::nullopt;
  return bytes;
}

// A stream over a copy of `bytes` in movable global memory, which the stream
// frees when it is released; nullptr on failure.
IStream* StreamOver(const std::string& bytes) {
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
  if (memory == nullptr) return nullptr;
  void* target = GlobalLock(memory);
  if (target != nullptr) std::memcpy(target, bytes.data(), bytes.size());
  GlobalUnlock(memory);
  IStream* stream = nullptr;
  if (target == nullptr || CreateStreamOnHGlobal(memory, TRUE, &stream) != S_OK) {
    GlobalFree(memory);
    return nullptr;
  }
  return stream;
}

Picture DecodeWithOle(const std::string& bytes) {
  IStream* stream = StreamOver(bytes);
  if (stream == nullptr) return Picture();
  IPicture* loaded = nullptr;
  const HRESULT result =
      OleLoadPicture(stream, static_cast<LONG>(bytes.size()), FALSE, IID_IPicture, reinterpret_cast<void**>(&loaded));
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

Picture DecodeWithGdiplus(const std::string& bytes) {
  IStream* stream = StreamOver(bytes);
  if (stream == nullptr) return Picture();
  Picture picture;
  {
    Gdiplus::Bitmap bitmap(stream);
    const int width = static_cast<int>(bitmap.GetWidth());
    const int height = static_cast<int>(bitmap.GetHeight());
    Gdiplus::Rect area(0, 0, width, height);
    Gdiplus::BitmapData data{};
    if (bitmap.GetLastStatus() == Gdiplus::Ok && SaneSize(width, height) &&
        bitmap.LockBits(&area, Gdiplus::ImageLockModeRead, PixelFormat32bppARGB, &data) == Gdiplus::Ok) {
      picture = Picture(width, height);
      for (int y = 0; y < height; ++y)
        std::memcpy(picture.Row(y), static_cast<const uint8_t*>(data.Scan0) + static_cast<ptrdiff_t>(y) * data.Stride,
                    static_cast<size_t>(picture.Stride()));
      bitmap.UnlockBits(&data);
    }
  }
  stream->Release();
  return picture;
}

}  // namespace

Picture Win32ImageDecoder::DecodePicture(const WString& path) {
  const std::optional<std::string> bytes = ReadPictureFile(path, FILE_SHARE_READ);
  return bytes ? DecodeWithGdiplus(*bytes) : Picture();
}

Picture Win32ImageDecoder::DecodeBackground(const WString& path) {
  // Read unshared, as the background always was.
  const std::optional<std::string> bytes = ReadPictureFile(path, 0);
  if (!bytes) return Picture();
  Picture picture = DecodeWithOle(*bytes);
  return picture.IsEmpty() ? DecodeWithGdiplus(*bytes) : picture;
}
