// What assistive technology is told about the main dialog: the page's texts as
// they are drawn and the visible controls, what a reader's press and focus move
// do (the same as Space and Tab would), what readers speak as the pages, the
// devices and the progress change, and where the focus lands.
#include <algorithm>
#include <cstdio>
#include <iterator>

#include "mainwnd/nuvex_dlg.h"
#include "mainwnd/spoken_text.h"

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

// The first text of each page names it; readers jump between headings.
constexpr const char16_t* kPageHeadings[] = {u"PGMAIN_TEXT1", u"PGUPDATE_DONGLE", u"PGUPDATE_HEADSET",
                                             u"PGUPDATING_UPDATING", u"PGSUCCESS_SUCCESS"};

bool KeyIn(const char16_t* key, const char16_t* const* begin, const char16_t* const* end) {
  return std::any_of(begin, end, [key](const char16_t* k) { return WString(k) == key; });
}

int TextId(const char16_t* key) {
  const auto found =
      std::find_if(std::begin(kTextKeys), std::end(kTextKeys), [key](const char16_t* k) { return WString(k) == key; });
  return kFirstTextId + static_cast<int>(found - std::begin(kTextKeys));
}

bool IsPageHeading(const char16_t* key) { return KeyIn(key, std::begin(kPageHeadings), std::end(kPageHeadings)); }

// The window's texts, not the page's: the title names the window and the
// copyright line closes it.
bool IsFrameText(const char16_t* key) { return WString(key) == u"TITILE" || WString(key) == u"BOTTOM"; }

WString Percent(int progress) {
  char text[16];
  std::snprintf(text, sizeof text, "%d%%", progress);
  return AsciiToWide(text);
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

WString CNuvexDlg::SkinText(const char16_t* key, const WString& replacement) const {
  return skinPainter_.PlaceSkinText(u"TEXT", key, replacement).text;
}

// In reading order: the title, the page's heading and texts, the page's
// controls, the window's buttons, and the copyright line last.
AccessibleTree CNuvexDlg::DescribeAccessible() {
  AccessibleTree texts;
  AccessibleTree footer;
  // One read of the skin file serves the whole description, as it does a paint.
  const SkinFile::Snapshot snapshot(skinFile_);
  for (const PageItem& item : PageItems()) {
    if (item.kind != PageItem::kText) continue;
    PlacedText placed = skinPainter_.PlaceSkinText(u"TEXT", item.key, item.text);
    // An empty text draws nothing, so there is nothing to read.
    if (placed.text.empty()) continue;
    AccessibleNode node;
    node.id = TextId(item.key);
    node.role = IsPageHeading(item.key) ? AccessibleRole::kHeading : AccessibleRole::kStaticText;
    node.level = node.role == AccessibleRole::kHeading ? 1 : 0;
    node.name = std::move(placed.text);
    node.bounds = placed.place;
    (WString(item.key) == u"BOTTOM" ? footer : texts).push_back(std::move(node));
  }
  // Behind a system dialog nothing can be pressed or focused.
  const bool behindDialog = systemDialogsOpen_ > 0;
  AccessibleTree pageControls;
  AccessibleTree windowButtons;
  for (const Control* control : controls_.Controls()) {
    if (!control->IsVisible()) continue;
    AccessibleNode node;
    node.id = AccessibleId(control);
    node.bounds = control->WindowRect();
    node.enabled = control->IsEnabled() && !behindDialog;
    node.focusable = ControlLayer::TakesFocus(control) && !behindDialog;
    node.focused = controls_.Focus() == control && !behindDialog;
    if (control == &progressBar_) {
      node.role = AccessibleRole::kProgressBar;
      node.name = u"Update progress";
      // The update runs one step past the range at its end; the bar shows it full.
      node.minimum = progressBar_.Minimum();
      node.maximum = progressBar_.Maximum();
      node.value = std::clamp(progressBar_.Pos(), node.minimum, std::max(node.minimum, node.maximum));
    } else {
      node.role = AccessibleRole::kButton;
      // The window buttons show pictures only; a reader names them by what they do.
      if (control == &minimizeButton_) {
        node.name = u"Minimize";
      } else if (control == &closeButton_) {
        node.name = u"Close";
      } else if (control == &fileButton_) {
        // Its caption is the file's state (chosen, asked for, refused), not its purpose.
        node.name = u"Firmware file";
        node.description = fileButton_.Caption();
      } else {
        node.name = static_cast<const CPngListBtn*>(control)->Caption();
      }
    }
    const bool windowButton = control == &minimizeButton_ || control == &closeButton_;
    (windowButton ? windowButtons : pageControls).push_back(std::move(node));
  }
  AccessibleTree tree = std::move(texts);
  for (AccessibleTree* part : {&pageControls, &windowButtons, &footer})
    std::move(part->begin(), part->end(), std::back_inserter(tree));
  return tree;
}

void CNuvexDlg::OnAccessibleInvoke(int id) {
  if (systemDialogsOpen_ > 0) return;
  // Like a key, a press that comes during a wait runs when the wait is over.
  waits_.RunOrHoldBack([this, id] {
    Control* control = AccessibleControl(id);
    if (systemDialogsOpen_ == 0 && ControlLayer::TakesInput(control)) controls_.Press(*control);
  });
}

void CNuvexDlg::OnAccessibleFocus(int id) {
  Control* control = AccessibleControl(id);
  if (systemDialogsOpen_ == 0 && ControlLayer::TakesFocus(control)) controls_.SetFocus(control);
}

void CNuvexDlg::OnFocusChanged(Control* focus) {
  // A window that merely loses activation keeps its place for readers.
  if (losingActivation_) return;
  if (focus != parkedFocus_) parkedFocus_ = nullptr;
  // The focused control went away under the owner (a device unplugged disables
  // Next): the focus moves on, as after a page change, rather than to nowhere.
  if (focus == nullptr && !showingPage_ && systemDialogsOpen_ == 0) {
    FocusOnPage();
    if (controls_.Focus() != nullptr) return;
  }
  platform_.window.NotifyAccessible(AccessibleChange::kFocus, AccessibleId(focus));
}

void CNuvexDlg::TellReadersTheFocus() {
  platform_.window.NotifyAccessible(AccessibleChange::kFocus, AccessibleId(controls_.Focus()));
}

void CNuvexDlg::PageContentChanged() { platform_.window.NotifyAccessible(AccessibleChange::kStructure, 0); }

void CNuvexDlg::SetProgressPos(int value) {
  const int before = progressBar_.Pos();
  progressBar_.SetPos(value);
  platform_.window.Invalidate(progressBar_.WindowRect());
  // Readers are told a tenth at a time: an event for every 50 ms step floods
  // their event queues, and a busy reader then drops what it was told to say.
  if (value / 10 != before / 10)
    platform_.window.NotifyAccessible(AccessibleChange::kValue, AccessibleId(&progressBar_));
}

void CNuvexDlg::FocusOnPage() {
  Control* main = page_ == PGMAIN ? &nextButton_ : page_ == PGUPDATE ? &updateButton_ : &doneButton_;
  Control* target = page_ != PGUPDATING && ControlLayer::TakesFocus(main) ? main : nullptr;
  for (auto it = tabOrder_.begin(); target == nullptr && it != tabOrder_.end(); ++it) {
    const bool windowButton = *it == &minimizeButton_ || *it == &closeButton_;
    if (!windowButton && ControlLayer::TakesFocus(*it)) target = *it;
  }
  // A page with nothing to press still gives readers a place to read from:
  // Minimize, which ends nothing if pressed by mistake. It is only parked there,
  // and gives way to the page's main button once that can take it.
  if (target == nullptr && ControlLayer::TakesFocus(&minimizeButton_)) {
    target = &minimizeButton_;
    parkedFocus_ = target;
  }
  controls_.FocusOrKeep(target);
}

void CNuvexDlg::WithSystemDialog(const std::function<void()>& show) {
  ++systemDialogsOpen_;
  PageContentChanged();
  show();
  --systemDialogsOpen_;
  PageContentChanged();
  TellReadersTheFocus();
}

void CNuvexDlg::AnnouncePage() {
  const SkinFile::Snapshot snapshot(skinFile_);
  std::vector<WString> lines;
  for (const PageItem& item : PageItems()) {
    // The percentage is spoken as it changes, not with the page.
    if (item.kind != PageItem::kText || IsFrameText(item.key) || WString(item.key) == u"PGUPDATING_SCHEDILE") continue;
    // The success page shows the new version alone; spoken alone it says nothing
    // of what it is, so it is told with the update page's label for it.
    if (WString(item.key) == u"PGSUCCESS_VER") lines.push_back(SkinText(u"PGUPDATE_TEXT"));
    lines.push_back(SkinText(item.key, item.text));
  }
  platform_.window.Announce(JoinForSpeech(lines));
  if (page_ == PGUPDATING) {
    spokenTenth_ = 0;
    progressSpokenAt_.reset();
  }
  if (page_ == PGUPDATE) {
    // The page has told the device's state.
    heardDevice_ = values_.currentUpdateType;
    heardConnected_ = DeviceOfKindAttached(heardDevice_);
  } else if (page_ == PGMAIN) {
    // The main page starts over: the device the next poll finds is told anew.
    heardDevice_ = NODEVICE;
    heardConnected_ = false;
  }
}

void CNuvexDlg::AnnounceDeviceChange(bool dongle, bool headset) {
  if (page_ != PGMAIN && page_ != PGUPDATE) return;
  // On the main page a device counts once a poll has found it; on the update
  // page the page's device stays, plugged or not.
  const UpdateType device = values_.currentUpdateType;
  const bool connected = (device == DevDongle && dongle) || (device == DevHeadset && headset);
  const UpdateType spoken = device != NODEVICE ? device : heardDevice_;
  if (spoken == NODEVICE || (spoken == heardDevice_ && connected == heardConnected_)) return;
  heardDevice_ = spoken;
  heardConnected_ = connected;
  const SkinFile::Snapshot snapshot(skinFile_);
  std::vector<WString> lines{SkinText(spoken == DevDongle ? u"PGUPDATE_DONGLE" : u"PGUPDATE_HEADSET"),
                             SkinText(connected ? u"PGUPDATE_CONNECTED" : u"PGUPDATE_DISCONNECTED")};
  if (connected) {
    lines.push_back(SkinText(u"PGUPDATE_TEXT"));
    lines.push_back(SkinText(u"PGUPDATE_VER", values_.deviceVersion));
  }
  platform_.window.Announce(JoinForSpeech(lines));
}

void CNuvexDlg::AnnounceProgress(int progress) {
  const int tenth = std::min(progress, 100) / 10;
  if (tenth <= spokenTenth_) return;
  // Tenths that come faster than a reader can say them (the last ones of a
  // dongle's update come within a second) would hold back the result behind
  // them: they are left out, and the next one says where the progress is.
  const uint32_t now = platform_.clock.TickCount();
  if (progressSpokenAt_ && now - *progressSpokenAt_ < kProgressSpeechGapMs) return;
  progressSpokenAt_ = now;
  spokenTenth_ = tenth;
  platform_.window.Announce(Percent(tenth * 10));
}

void CNuvexDlg::AnnounceFailure(const WString& message) {
  std::vector<WString> lines(1);
  for (const char16_t c : message) {
    if (c == u'\n')
      lines.emplace_back();
    else
      lines.back() += c;
  }
  platform_.window.Announce(JoinForSpeech(lines));
}

void CNuvexDlg::OnReaderArrived() { AnnouncePage(); }
