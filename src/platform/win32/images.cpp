#include "platform/win32/images.h"

#include <windows.h>

#include <gdiplus.h>

#include <cstring>

#include "platform/win32/wide.h"

Picture Win32ImageDecoder::DecodePicture(const WString& path) {
  Gdiplus::Bitmap bitmap(ToWide(path).c_str());
  if (bitmap.GetLastStatus() != Gdiplus::Ok) return Picture();
  const int width = static_cast<int>(bitmap.GetWidth());
  const int height = static_cast<int>(bitmap.GetHeight());
  if (width <= 0 || height <= 0 || width > 8192 || height > 8192) return Picture();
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
