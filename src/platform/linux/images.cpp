#include "platform/linux/images.h"

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <algorithm>
#include <optional>
#include <string>

#include "platform/linux/regular_file.h"
#include "platform/picture_header.h"

namespace {

constexpr int kLargestSide = 8192;
// No skin picture comes near this; it bounds what a file named like one costs to read.
constexpr size_t kLargestFile = size_t{256} << 20;

// Refuses an insane size as soon as the header has told it, before the pixels
// are allocated: a size of zero makes the decoder stop there (a one-pixel size
// would only scale the picture after it was decoded whole).
void OnSizePrepared(GdkPixbufLoader* loader, gint width, gint height, gpointer refused) {
  if (width > 0 && height > 0 && width <= kLargestSide && height <= kLargestSide) return;
  *static_cast<bool*>(refused) = true;
  gdk_pixbuf_loader_set_size(loader, 0, 0);
}

// The decoded picture, or null; the caller owns it. The file is read whole
// first: a picture cut off before its end is refused, where the loader would
// give its missing part as grey.
GdkPixbuf* Decode(const std::string& path) {
  const std::optional<std::string> bytes = ReadRegularFile(path, kLargestFile);
  if (!bytes || !ReadPictureHeader(*bytes).whole) return nullptr;
  GdkPixbufLoader* loader = gdk_pixbuf_loader_new();
  bool refused = false;
  g_signal_connect(loader, "size-prepared", G_CALLBACK(OnSizePrepared), &refused);
  bool fed = true;
  constexpr size_t kPortion = 65536;
  for (size_t at = 0; fed && !refused && at < bytes->size(); at += kPortion)
    fed = gdk_pixbuf_loader_write(loader, reinterpret_cast<const guchar*>(bytes->data()) + at,
                                  std::min(kPortion, bytes->size() - at), nullptr);
  const bool closed = gdk_pixbuf_loader_close(loader, nullptr);
  GdkPixbuf* pixbuf = fed && closed && !refused ? gdk_pixbuf_loader_get_pixbuf(loader) : nullptr;
  if (pixbuf != nullptr) g_object_ref(pixbuf);
  g_object_unref(loader);
  return pixbuf;
}

}  // namespace

Picture LinuxImageDecoder::DecodePicture(const WString& path) {
  GdkPixbuf* pixbuf = Decode(WideToNative(path));
  if (pixbuf == nullptr) return Picture();
  int width = 0, height = 0;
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
