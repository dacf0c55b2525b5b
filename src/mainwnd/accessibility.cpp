// What assistive technology is told about the main dialog: the page's texts as
// they are drawn and the visible controls, what a reader's press and focus move
// do (the same as Space and Tab would), and what readers are told as the page's
// content and the progress change.
#include <algorithm>
#include <iterator>

#include "mainwnd/nuvex_dlg.h"

// In reading order: the title, the page's heading and texts, the page's
// controls, the window's buttons, and the copyright line last.
AccessibleTree CNuvexDlg::DescribeAccessible() {
  AccessibleTree texts;
  AccessibleTree footer;
  // One read of the skin file serves the whole description, as it does a paint.
  const SkinFile::Snapshot snapshot(skinFile_);
  for (const PageItem& item : PageItemsOf(CurrentPage())) {
    if (item.text == nullptr) continue;
    PlacedText placed = skinPainter_.PlaceSkinText(u"TEXT", item.text->key, item.replacement);
    // An empty text draws nothing, so there is nothing to read.
    if (placed.text.empty()) continue;
    AccessibleNode node;
    node.id = ReaderIdOf(*item.text);
    node.role = item.text->part == TextPart::kHeading ? AccessibleRole::kHeading : AccessibleRole::kStaticText;
    node.level = node.role == AccessibleRole::kHeading ? 1 : 0;
    node.name = std::move(placed.text);
    node.bounds = placed.place;
    (item.text->part == TextPart::kFooter ? footer : texts).push_back(std::move(node));
  }
  // Behind a system dialog nothing can be pressed or focused.
  const bool behindDialog = focus_.BehindSystemDialog();
  AccessibleTree pageControls;
  AccessibleTree windowButtons;
  for (const ControlSpec& spec : kDialogControls) {
    const Control* control = &controlSet_.Of(spec.control);
    if (!control->IsVisible()) continue;
    AccessibleNode node;
    node.id = ReaderIdOf(spec.control);
    node.bounds = control->WindowRect();
    node.enabled = control->IsEnabled() && !behindDialog;
    node.focusable = ControlLayer::TakesFocus(control) && !behindDialog;
    node.focused = controls_.Focus() == control && !behindDialog;
    if (control == &progressBar_) {
      node.role = AccessibleRole::kProgressBar;
      // The update runs one step past the range at its end; the bar shows it full.
      node.minimum = progressBar_.Minimum();
      node.maximum = progressBar_.Maximum();
      node.value = std::clamp(progressBar_.Pos(), node.minimum, std::max(node.minimum, node.maximum));
    } else {
      node.role = AccessibleRole::kButton;
      // A button named otherwise shows its state in its caption.
      const WString& caption = static_cast<const CPngListBtn*>(control)->Caption();
      (spec.readerName != nullptr ? node.description : node.name) = caption;
    }
    if (spec.readerName != nullptr) node.name = spec.readerName;
    (spec.windowButton ? windowButtons : pageControls).push_back(std::move(node));
  }
  AccessibleTree tree = std::move(texts);
  for (AccessibleTree* part : {&pageControls, &windowButtons, &footer})
    std::move(part->begin(), part->end(), std::back_inserter(tree));
  return tree;
}

void CNuvexDlg::OnAccessibleInvoke(int id) {
  if (focus_.BehindSystemDialog()) return;
  // Like a key, a press that comes during a wait runs when the wait is over.
  waits_.RunOrHoldBack([this, id] {
    Control* control = controlSet_.ShownByReaderId(id);
    if (!focus_.BehindSystemDialog() && ControlLayer::TakesInput(control)) controls_.Press(*control);
  });
}

void CNuvexDlg::OnAccessibleFocus(int id) {
  Control* control = controlSet_.ShownByReaderId(id);
  if (!focus_.BehindSystemDialog() && ControlLayer::TakesFocus(control)) controls_.SetFocus(control);
}

void CNuvexDlg::PageContentChanged() { platform_.window.NotifyAccessible(AccessibleChange::kStructure, 0); }

void CNuvexDlg::SetProgressPos(int value) {
  const int before = progressBar_.Pos();
  progressBar_.SetPos(value);
  platform_.window.Invalidate(progressBar_.WindowRect());
  // Readers are told a tenth at a time: an event for every 50 ms step floods
  // their event queues, and a busy reader then drops what it was told to say.
  if (value / 10 != before / 10)
    platform_.window.NotifyAccessible(AccessibleChange::kValue, controlSet_.ReaderId(&progressBar_));
}

void CNuvexDlg::OnReaderArrived() { announcer_.SayPage(CurrentPage()); }
