// What assistive technology is told about the main dialog: the page's texts as
// they are drawn and the visible controls, and what a reader's press and focus
// move do (the same as Space and Tab would).
#include <algorithm>
#include <iterator>

#include "mainwnd/nuvex_dlg.h"

namespace {

// Every text a page can draw; a text's node id is 100 + its place here, so it
// stays the same for as long as the text is shown.
constexpr const char16_t* kTextKeys[] = {
    u"TITILE",           u"BOTTOM",           u"PGMAIN_TEXT1",        u"PGMAIN_TEXT2",          u"PGMAIN_TEXT3",
    u"PGMAIN_TEXT4",     u"PGMAIN_TEXT5",     u"PGMAIN_TEXT6",        u"PGUPDATE_DONGLE",       u"PGUPDATE_HEADSET",
    u"PGUPDATE_TEXT",    u"PGUPDATE_VER",     u"PGUPDATE_CONNECTED",  u"PGUPDATE_DISCONNECTED", u"PGUPDATING_UPDATING",
    u"PGUPDATING_TEXT1", u"PGUPDATING_TEXT2", u"PGUPDATING_SCHEDILE", u"PGSUCCESS_SUCCESS",     u"PGSUCCESS_TEXT1",
    u"PGSUCCESS_TEXT2",  u"PGSUCCESS_TEXT3",  u"PGSUCCESS_TEXT4",     u"PGSUCCESS_VER"};
constexpr int kFirstTextId = 100;

int TextId(const char16_t* key) {
  const auto found =
      std::find_if(std::begin(kTextKeys), std::end(kTextKeys), [key](const char16_t* k) { return WString(k) == key; });
  return kFirstTextId + static_cast<int>(found - std::begin(kTextKeys));
}

}  // namespace

// Controls are nodes 1, 2, ... in the order they were created.
int CNuvexDlg::AccessibleId(const Control* control) const {
  const std::vector<Control*>& all = controls_.Controls();
  const auto found = std::find(all.begin(), all.end(), control);
  return found == all.end() ? 0 : static_cast<int>(found - all.begin()) + 1;
}

Control* CNuvexDlg::AccessibleControl(int id) const {
  const std::vector<Control*>& all = controls_.Controls();
  if (id < 1 || id > static_cast<int>(all.size())) return nullptr;
  Control* control = all[static_cast<size_t>(id - 1)];
  return control->IsVisible() ? control : nullptr;
}

AccessibleTree CNuvexDlg::DescribeAccessible() {
  AccessibleTree tree;
  // One read of the skin file serves the whole description, as it does a paint.
  const SkinFile::Snapshot snapshot(skinFile_);
  for (const PageItem& item : PageItems()) {
    if (item.kind != PageItem::kText) continue;
    PlacedText placed = skinPainter_.PlaceSkinText(u"TEXT", item.key, item.text);
    // An empty text draws nothing, so there is nothing to read.
    if (placed.text.empty()) continue;
    AccessibleNode node;
    node.id = TextId(item.key);
    node.role = AccessibleRole::kStaticText;
    node.name = std::move(placed.text);
    node.bounds = placed.place;
    tree.push_back(std::move(node));
  }
  for (const Control* control : controls_.Controls()) {
    if (!control->IsVisible()) continue;
    AccessibleNode node;
    node.id = AccessibleId(control);
    node.bounds = control->WindowRect();
    node.enabled = control->IsEnabled();
    node.focusable = ControlLayer::TakesInput(control);
    node.focused = controls_.Focus() == control;
    if (control == &progressBar_) {
      node.role = AccessibleRole::kProgressBar;
      // The update runs one step past the range at its end; the bar shows it full.
      node.minimum = progressBar_.Minimum();
      node.maximum = progressBar_.Maximum();
      node.value = std::clamp(progressBar_.Pos(), node.minimum, std::max(node.minimum, node.maximum));
    } else {
      node.role = AccessibleRole::kButton;
      // The window buttons show pictures only; a reader names them by what they do.
      if (control == &minimizeButton_)
        node.name = u"Minimize";
      else if (control == &closeButton_)
        node.name = u"Close";
      else
        node.name = static_cast<const CPngListBtn*>(control)->Caption();
    }
    tree.push_back(std::move(node));
  }
  return tree;
}

void CNuvexDlg::OnAccessibleInvoke(int id) {
  // Like a key, a press that comes during a wait runs when the wait is over.
  waits_.RunOrHoldBack([this, id] {
    Control* control = AccessibleControl(id);
    if (ControlLayer::TakesInput(control)) controls_.Press(*control);
  });
}

void CNuvexDlg::OnAccessibleFocus(int id) {
  Control* control = AccessibleControl(id);
  if (ControlLayer::TakesInput(control)) controls_.SetFocus(control);
}

void CNuvexDlg::OnFocusChanged(Control* focus) {
  platform_.window.NotifyAccessible(AccessibleChange::kFocus, AccessibleId(focus));
}

void CNuvexDlg::PageContentChanged() { platform_.window.NotifyAccessible(AccessibleChange::kStructure, 0); }

void CNuvexDlg::SetProgressPos(int value) {
  progressBar_.SetPos(value);
  platform_.window.Invalidate(progressBar_.WindowRect());
  platform_.window.NotifyAccessible(AccessibleChange::kValue, AccessibleId(&progressBar_));
}
