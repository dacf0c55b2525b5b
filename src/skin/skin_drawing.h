// The skin's texts and pictures: page texts and page pictures placed by their
// entries in the configuration file, list button captions in the skin font, and
// the loading of control pictures and of the window's background.
#pragma once

#include <cstddef>  // picture.h uses size_t without including it
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <vector>

#include "platform/device_scale.h"
#include "platform/files.h"
#include "platform/geometry.h"
#include "platform/image_decoder.h"
#include "platform/picture.h"
#include "platform/text_renderer.h"
#include "platform/wtext.h"
#include "skin/skin_file.h"

// A skin text as it is drawn: its rectangle and its text.
struct PlacedText {
  Rect place;
  WString text;
};

struct PictureSize {
  int width = 0;
  int height = 0;
};

class SkinPainter {
 public:
  // `moduleDirectory` (ending in the separator) and `skinFontName` are read at
  // every call, so they may be set after construction; `currentDirectory` asks the
  // platform for the process's current directory (without a final separator).
  SkinPainter(TextRenderer& text, ImageDecoder& images, const SkinFile& skinFile, const WString& moduleDirectory,
              char16_t separator, const WString& skinFontName, std::function<WString()> currentDirectory)
      : text_(text),
        images_(images),
        skinFile_(skinFile),
        moduleDirectory_(moduleDirectory),
        separator_(separator),
        skinFontName_(skinFontName),
        currentDirectory_(std::move(currentDirectory)) {}

  // Draws the text of the drawing entry `key` of `section`, read anew at each call,
  // in the entry's rectangle, vertically centred. A non-empty `text` replaces the
  // entry's text. Every backslash-r-backslash-n written in the text becomes a blank
  // and a line break. `alignment`: 0 near, 1 centre, 2 far. Rectangles, the clip
  // and the font size are logical; the canvas's pixels are device pixels at
  // `scale`, and the text is laid out at the scaled size.
  void DrawSkinText(Picture& canvas, const WString& section, const WString& key, int fontSize, int alignment,
                    uint32_t colorRef, const WString& text, const Rect* clip = nullptr,
                    const DeviceScale& scale = DeviceScale{}) const;
  // The run DrawSkinText draws, in device pixels, or none when its reach misses the clip.
  std::optional<TextRun> SkinTextRun(const Picture& canvas, const WString& section, const WString& key, int fontSize,
                                     int alignment, uint32_t colorRef, const WString& text, const Rect* clip,
                                     const DeviceScale& scale) const;
  // Draws the runs in order, together.
  void DrawTexts(Picture& canvas, const std::vector<TextRun>& runs) const { text_.RenderTexts(canvas, runs); }
  // Where DrawSkinText draws that text, in logical pixels, and what it writes.
  PlacedText PlaceSkinText(const WString& section, const WString& key, const WString& text) const;

  // A list button's caption, centred in `rect`, in the skin font found under the
  // current directory; no entry is read and the text is drawn as given. `rect`
  // and `fontSize` are in the canvas's own pixels.
  void DrawListButtonText(Picture& canvas, const Rect& rect, float fontSize, uint32_t colorRef,
                          const WString& text) const;

  // Draws the picture named by the drawing entry `key` of `section` (a path under
  // baseDirectory + "skins"), scaled into the entry's rectangle or into `rect` when
  // given. A missing or undecodable picture draws nothing. Both drawings skip an
  // entry whose rectangle lies wholly outside `clip`, when one is given. Above
  // one device pixel per logical one, the picture's HiResPath twin is drawn
  // where it exists.
  void DrawSkinPicture(Picture& canvas, const WString& section, const WString& key, const WString& baseDirectory,
                       const std::optional<Rect>& rect = std::nullopt, const Rect* clip = nullptr,
                       const DeviceScale& scale = DeviceScale{}) const;

  // Decodes `path` into `picture`, premultiplied; a missing or undecodable file
  // gives an empty picture of size 0 x 0, and an undecodable one is reported.
  void LoadPicture(const WString& path, Picture& picture, PictureSize* size = nullptr) const;
  // The same for the window's background picture, through the background decoder.
  void LoadBackgroundPicture(const WString& path, Picture& picture, PictureSize* size = nullptr) const;
  // The picture to draw for `path` at `scale`: its HiResPath twin above one
  // device pixel per logical one where that decodes and is twice the size of
  // the picture (or the picture does not decode), else the picture itself.
  void LoadPictureFor(const WString& path, const DeviceScale& scale, Picture& picture) const;

  // Where the painter tells of a skin file that exists but is not used: a
  // picture that cannot be read, or a twin whose size is not twice its
  // picture's. Each line is told once. Until this is set, nothing is told.
  void SetReport(Files& files, std::function<void(const WString&)> write);
  // Tells `line` once, through the writer given to SetReport.
  void Report(const WString& line) const;

  // The skin font file's path for page texts and for list button captions.
  WString PageFontFile() const;
  WString ListButtonFontFile() const;

 private:
  WString FontsFolderPath(const WString& root) const;

  TextRenderer& text_;
  ImageDecoder& images_;
  const SkinFile& skinFile_;
  const WString& moduleDirectory_;
  char16_t separator_;
  const WString& skinFontName_;
  std::function<WString()> currentDirectory_;
  Files* files_ = nullptr;
  std::function<void(const WString&)> write_;
  mutable std::set<WString> reported_;
};

// Whether `twin` is exactly twice the size of `picture` on both sides.
bool IsTwinOf(const Picture& twin, const Picture& picture);

// Where a text drawn in `layout` can land on `canvas`: the rectangle itself, or,
// along a side of zero size (or less), which bounds nothing, the canvas's whole
// extent. A missing entry's all-zero rectangle therefore reaches everywhere.
Rect TextReach(const Rect& layout, const Picture& canvas);

// A picture's twin drawn at twice the density: "name@2x.png" beside "name.png"
// (the "@2x" goes before the last extension of the file name, or at its end).
WString HiResPath(const WString& path);

// Whether the two rectangles share a pixel.
bool Intersects(const Rect& a, const Rect& b);

// Every four-character sequence backslash, r, backslash, n in `text` replaced by a
// blank, a carriage return and a line feed.
WString ExpandLineBreaks(const WString& text);
