// The page painter: the skin's background, then the current page's texts and
// pictures from the skin, then the controls on top. The list of the page's
// texts is also what assistive technology is told (accessibility.cpp).
#include <algorithm>

#include "mainwnd/nuvex_dlg.h"
#include "picture/bitmap_helpers.h"
#include "picture/scaled_blend.h"

// Only `dirty` reaches the screen, so only what meets it is composed again.
void CNuvexDlg::OnPaint(Picture& frame, const Rect& dirty, const DeviceScale& scale) {
  const Rect extent = scale.ToLogicalCovering(Rect{0, 0, frame.Width(), frame.Height()});
  const Rect area{std::max(dirty.left, 0), std::max(dirty.top, 0), std::min(dirty.right, extent.right),
                  std::min(dirty.bottom, extent.bottom)};
  if (area.IsEmpty()) return;
  const Rect deviceArea = scale.ToDevice(area);
  const Rect pixels{deviceArea.left, deviceArea.top, std::min(deviceArea.right, frame.Width()),
                    std::min(deviceArea.bottom, frame.Height())};
  // Outside a background smaller than the window the canvas is opaque black.
  for (int y = pixels.top; y < pixels.bottom; ++y) {
    uint32_t* row = reinterpret_cast<uint32_t*>(frame.Row(y));
    std::fill(row + pixels.left, row + pixels.right, 0xFF000000u);
  }
  CopyPicture(frame, Point{pixels.left, pixels.top}, BackgroundAt(scale), pixels);
  // One read of the skin file serves the whole paint; the next paint reads it anew.
  const SkinFile::Snapshot snapshot(skinFile_);
  PaintPage(frame, &area, scale);
  pictures_.LoadShown();
  controls_.Paint(frame, area, scale);
  // The states no frame has shown yet follow once this frame is on the screen.
  if (!firstFramePainted_) {
    firstFramePainted_ = true;
    platform_.window.Post([shared = shared_] {
      if (shared->dialog != nullptr) shared->dialog->pictures_.LoadUnshown();
    });
  }
}

// Made once per density: the background's twin drawn at twice the density where
// the skin has one and the density asks for it, scaled to the background's
// device size; the controls take their pieces of it. The first density that asks
// for such twins loads the controls' ones too.
const Picture& CNuvexDlg::BackgroundAt(const DeviceScale& scale) {
  if (scale.IsUnit() || background_.IsEmpty()) return background_;
  if (deviceBackgroundFactor_ == scale.factor) return deviceBackground_;
  Picture source;
  if (scale.WantsHiRes()) skinPainter_.LoadBackgroundPicture(HiResPath(backgroundPath_), source);
  // A twin of another size would be stretched: the background is scaled instead.
  if (!source.IsEmpty() && !IsTwinOf(source, background_)) {
    skinPainter_.Report(HiResPath(backgroundPath_) + u" is not twice the size of " + backgroundPath_ +
                        u" and is not used");
    source = Picture();
  }
  if (source.IsEmpty()) source = background_;
  deviceBackground_ = Picture(scale.ToDevice(background_.Width()), scale.ToDevice(background_.Height()));
  BlendScaled(deviceBackground_, Rect{0, 0, deviceBackground_.Width(), deviceBackground_.Height()}, source);
  deviceBackgroundFactor_ = scale.factor;
  if (scale.WantsHiRes()) pictures_.LoadHiRes();
  for (const ControlSpec& spec : kDialogControls) {
    if (CPngListBtn* button = controlSet_.Button(spec.control)) button->SetDeviceBackground(deviceBackground_, scale);
  }
  progressBar_.SetDeviceBackground(deviceBackground_, scale);
  return deviceBackground_;
}

PageState CNuvexDlg::CurrentPage() const {
  const UpdateType device = values_.currentUpdateType;
  // The connection is asked of the presence library each time, so an unplugged device shows at once.
  return {page_,
          device,
          page_ == PGUPDATE && devices_.IsAttached(device),
          values_.deviceVersion,
          UpdateProgress(),
          values_.fileVersion};
}

void CNuvexDlg::PaintPage(Picture& canvas, const Rect* clip, const DeviceScale& scale) {
  // Texts are handed over together, up to each picture, which covers the texts before it.
  std::vector<TextRun> texts;
  for (const PageItem& item : PageItemsOf(CurrentPage())) {
    if (item.text != nullptr) {
      std::optional<TextRun> run = skinPainter_.SkinTextRun(canvas, u"TEXT", item.text->key, item.text->size,
                                                            static_cast<int>(item.text->alignment), item.text->colour,
                                                            item.replacement, clip, scale);
      if (run) texts.push_back(std::move(*run));
      continue;
    }
    if (!texts.empty()) skinPainter_.DrawTexts(canvas, texts);
    texts.clear();
    skinPainter_.DrawSkinPicture(canvas, u"PNG", item.picture, values_.moduleDirectory, std::nullopt, clip, scale);
  }
  if (!texts.empty()) skinPainter_.DrawTexts(canvas, texts);
}
