#include "skin/skin_drawing.h"

#include <utility>

#include "picture/bitmap_helpers.h"
#include "picture/scaled_blend.h"
#include "skin/skin_entries.h"

namespace {

TextAlign AlignmentOf(int alignment) {
  switch (alignment) {
    case 1: return TextAlign::kCenter;
    case 2: return TextAlign::kFar;
    default: return TextAlign::kNear;
  }
}

// Premultiplying is needed because BlendScaled adds source colours as they are, without
// multiplying them by alpha. The size is read from `picture`, since `decoded` has been moved from
// by then.
void Load(Picture decoded, Picture& picture, PictureSize* size) {
  Premultiply(decoded);
  picture = std::move(decoded);
  if (size != nullptr) *size = {picture.Width(), picture.Height()};
}

}  // namespace

WString ExpandLineBreaks(const WString& text) {
  static const WString kEscape = u"\\r\\n";
  static const WString kBreak = u" \r\n";
  WString out;
  out.reserve(text.size());
  size_t from = 0;
  for (size_t at = text.find(kEscape); at != WString::npos; at = text.find(kEscape, from)) {
    out.append(text, from, at - from);
    out += kBreak;
    // The search goes on in the source after the sequence just replaced, so an inserted break is
    // not scanned again. The six characters a, backslash, r, backslash, n, b become five: a,
    // blank, CR, LF, b.
    from = at + kEscape.size();
  }
  out.append(text, from, WString::npos);
  return out;
}

WString SkinPainter::FontsFolderPath(const WString& root) const {
  WString path = root;
  path += separator_;
  path += u"skins";
  path += separator_;
  path += u"Fonts";
  path += separator_;
  path += skinFontName_;
  return path;
}

WString SkinPainter::PageFontFile() const { return FontsFolderPath(moduleDirectory_); }

WString SkinPainter::ListButtonFontFile() const {
  return FontsFolderPath(currentDirectory_ ? currentDirectory_() : u"");
}

Rect TextReach(const Rect& layout, const Picture& canvas) {
  Rect reach = layout;
  if (layout.Width() <= 0) {
    reach.left = 0;
    reach.right = canvas.Width();
  }
  if (layout.Height() <= 0) {
    reach.top = 0;
    reach.bottom = canvas.Height();
  }
  return reach;
}

bool Intersects(const Rect& a, const Rect& b) {
  // Right and bottom edges are exclusive: spans 0..10 and 10..20 only touch, 10 < 10 fails, and
  // the result is false.
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

PlacedText SkinPainter::PlaceSkinText(const WString& section, const WString& key, const WString& text) const {
  const DrawEntry entry = ParseDrawEntry(skinFile_.GetString(section, key, u""));
  return PlacedText{BoundedRect(entry.rect), ExpandLineBreaks(text.empty() ? entry.text : text)};
}

std::optional<TextRun> SkinPainter::SkinTextRun(const Picture& canvas, const WString& section, const WString& key,
                                                int fontSize, int alignment, uint32_t colorRef, const WString& text,
                                                const Rect* clip, const DeviceScale& scale) const {
  PlacedText placed = PlaceSkinText(section, key, text);
  // Place and clip are both turned into device pixels before they are compared, because TextReach
  // may fill in the canvas's extent, which is in device pixels.
  const Rect place = scale.ToDevice(placed.place);
  // A text stays inside its reach, so one whose reach misses the clip leaves nothing to draw.
  if (clip != nullptr && !Intersects(TextReach(place, canvas), scale.ToDevice(*clip))) return std::nullopt;
  TextStyle style;
  style.fontFile = PageFontFile();
  style.emSizePixels = static_cast<float>(fontSize * scale.factor);
  style.align = AlignmentOf(alignment);
  style.colorRef = colorRef;
  return TextRun{std::move(style), place, std::move(placed.text)};
}

void SkinPainter::DrawSkinText(Picture& canvas, const WString& section, const WString& key, int fontSize, int alignment,
                               uint32_t colorRef, const WString& text, const Rect* clip,
                               const DeviceScale& scale) const {
  std::optional<TextRun> run = SkinTextRun(canvas, section, key, fontSize, alignment, colorRef, text, clip, scale);
  if (run) text_.RenderTexts(canvas, {std::move(*run)});
}

void SkinPainter::DrawListButtonText(Picture& canvas, const Rect& rect, float fontSize, uint32_t colorRef,
                                     const WString& text) const {
  // Blanks draw nothing; the window buttons' caption is one.
  if (text.find_first_not_of(u' ') == WString::npos) return;
  TextStyle style;
  style.fontFile = ListButtonFontFile();
  style.emSizePixels = fontSize;
  style.align = TextAlign::kCenter;
  style.colorRef = colorRef;
  text_.RenderText(canvas, style, rect, text);
}

void SkinPainter::DrawSkinPicture(Picture& canvas, const WString& section, const WString& key,
                                  const WString& baseDirectory, const std::optional<Rect>& rect, const Rect* clip,
                                  const DeviceScale& scale) const {
  const DrawEntry entry = ParseDrawEntry(skinFile_.GetString(section, key, u""));
  const Rect place = rect ? *rect : BoundedRect(entry.rect);
  // Both rectangles are still logical here, and leaving now spares decoding a picture that would
  // not show.
  if (clip != nullptr && !Intersects(place, *clip)) return;
  WString path = baseDirectory;
  path += u"skins";
  path += separator_;
  path += entry.text;
  Picture picture;
  LoadPictureFor(path, scale, picture);
  BlendScaled(canvas, scale.ToDevice(place), picture);
}

WString HiResPath(const WString& path) {
  const size_t name = path.find_last_of(u"/\\");
  const size_t dot = path.rfind(u'.');
  const bool hasExtension = dot != WString::npos && (name == WString::npos || dot > name + 1);
  WString twin = path;
  twin.insert(hasExtension ? dot : path.size(), u"@2x");
  return twin;
}

bool IsTwinOf(const Picture& twin, const Picture& picture) {
  return twin.Width() == 2 * picture.Width() && twin.Height() == 2 * picture.Height();
}

void SkinPainter::LoadPictureFor(const WString& path, const DeviceScale& scale, Picture& picture) const {
  // The plain picture is decoded even when a twin is wanted, because the twin's size is checked
  // against it: 10 x 7 accepts only 20 x 14. When it is empty there is nothing to compare, and a
  // twin of any size is taken.
  LoadPicture(path, picture);
  if (!scale.WantsHiRes()) return;
  const WString twinPath = HiResPath(path);
  Picture twin;
  LoadPicture(twinPath, twin);
  if (twin.IsEmpty()) return;
  // A twin of another size would be stretched into the entry's place.
  if (!picture.IsEmpty() && !IsTwinOf(twin, picture)) {
    Report(twinPath + u" is not twice the size of " + path + u" and is not used");
    return;
  }
  picture = std::move(twin);
}

void SkinPainter::LoadPicture(const WString& path, Picture& picture, PictureSize* size) const {
  Load(images_.DecodePicture(path), picture, size);
  // A folder is what a missing entry names: no picture, as a missing file.
  if (picture.IsEmpty() && files_ != nullptr && files_->Exists(path) && !files_->IsDirectory(path))
    Report(u"cannot read " + path);
}

void SkinPainter::SetReport(Files& files, std::function<void(const WString&)> write) {
  // Only the address is kept, so `files` must outlive the painter's use of it.
  files_ = &files;
  write_ = std::move(write);
}

void SkinPainter::Report(const WString& line) const {
  // The writer is tested before the insert: a line raised while none is set is not recorded as
  // told and can still be written later.
  if (write_ && reported_.insert(line).second) write_(line);
}

// Unlike LoadPicture, this does not report a picture that came out empty.
void SkinPainter::LoadBackgroundPicture(const WString& path, Picture& picture, PictureSize* size) const {
  Load(images_.DecodeBackground(path), picture, size);
}
