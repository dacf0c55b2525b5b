#include "platform/linux/images.h"

#include <gdk-pixbuf/gdk-pixbuf.h>

namespace {

constexpr int kLargestSide = 8192;

}  // namespace

Picture LinuxImageDecoder::DecodePicture(const WString& path) {
  const std::string narrow = Utf16ToUtf8(path);
  int width = 0, height = 0;
  if (gdk_pixbuf_get_file_info(narrow.c_str(), &width, &height) == nullptr || width <= 0 || height <= 0 ||
      width > kLargestSide || height > kLargestSide)
    return Picture();
  GdkPixbuf* pixbuf = gdk_pixbuf_new_from_file(narrow.c_str(), nullptr);
  if (pixbuf == nullptr) return Picture();
  width = gdk_pixbuf_get_width(pixbuf);
  height = gdk_pixbuf_get_height(pixbuf);
  const bool alpha = gdk_pixbuf_get_has_alpha(pixbuf);
  const int channels = gdk_pixbuf_get_n_channels(pixbuf);
  const int stride = gdk_pixbuf_get_rowstride(pixbuf);
  const guchar* pixels = gdk_pixbuf_read_pixels(pixbuf);
  Picture picture(width, height);
  if (gdk_pixbuf_get_bits_per_sample(pixbuf) == 8 && channels >= 3 && width <= kLargestSide && height <= kLargestSide) {
    for (int y = 0; y < height; ++y) {
      const guchar* source = pixels + static_cast<size_t>(y) * static_cast<size_t>(stride);
      uint8_t* row = picture.Row(y);
      for (int x = 0; x < width; ++x, source += channels) {
        row[x * 4 + 0] = source[2];
        row[x * 4 + 1] = source[1];
        row[x * 4 + 2] = source[0];
        row[x * 4 + 3] = alpha ? source[3] : 255;
      }
    }
  } else {
    picture = Picture();
  }
  g_object_unref(pixbuf);
  return picture;
}
