// The window's UI Automation providers, called as UI Automation calls them: the
// children in the core's order, their names, descriptions, types, headings,
// states and screen bounds, the Invoke and RangeValue patterns, focus, nodes
// that leave the page, what readers are told and asked to speak, calls from UI
// Automation's own threads, and the end of the window.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/fake/quiet_window_events.h"
#include "platform/win32/uia_fragment.h"
#include "platform/win32/uia_root.h"
#include "platform/win32/uia_server.h"

namespace {

// Node ids that the page hands out and that come back in invoke and focus requests. They are not
// in page order: the third child is id 3 and the fourth is id 4, but the first is id 7 and the
// second id 9, so an index mistaken for an id shows up.
constexpr int kNext = 3;
constexpr int kTitle = 7;
constexpr int kProgress = 9;
constexpr int kBack = 4;
constexpr int kFile = 5;
// Where the window's corner is put on the screen. The two values differ and neither is zero, so a
// swapped axis or a missing conversion from client to screen coordinates changes the result.
constexpr int kWindowLeft = 200;
constexpr int kWindowTop = 150;

// Fills only what the page's nodes have in common and leaves the other fields at their defaults.
// The tests count on the default being an enabled node: the heading, for one, never sets that flag
// and is expected to read as enabled.
AccessibleNode Node(int id, AccessibleRole role, const char16_t* name, Rect bounds) {
  AccessibleNode node;
  node.id = id;
  node.role = role;
  node.name = name;
  node.bounds = bounds;
  return node;
}

// A page as the core describes it: a heading, the progress, an enabled focused
// Next, a disabled Back and the file button with its caption. Records what the
// providers ask of it and where.
class PageEvents : public QuietWindowEvents {
 public:
  // The push order is the order the children must come in, and the tests address nodes by it: 0
  // heading, 1 progress, 2 Next, 3 Back, 4 file button. Rectangles are left, top, right, bottom in
  // client coordinates, so Next is 100 wide and 40 high.
  PageEvents() {
    AccessibleNode heading = Node(kTitle, AccessibleRole::kHeading, u"Updating the dongle", Rect{20, 60, 420, 90});
    heading.level = 1;
    tree.push_back(heading);
    AccessibleNode progress = Node(kProgress, AccessibleRole::kProgressBar, u"Progress", Rect{20, 100, 420, 120});
    progress.value = 40;
    progress.maximum = 100;
    tree.push_back(progress);
    AccessibleNode next = Node(kNext, AccessibleRole::kButton, u"Next", Rect{300, 200, 400, 240});
    next.focusable = true;
    next.focused = true;
    tree.push_back(next);
    AccessibleNode back = Node(kBack, AccessibleRole::kButton, u"Back", Rect{180, 200, 280, 240});
    // Disabled yet still focusable: the two flags are reported separately, and a disabled button
    // must refuse a press or the focus with its own error code.
    back.enabled = false;
    back.focusable = true;
    tree.push_back(back);
    AccessibleNode file = Node(kFile, AccessibleRole::kButton, u"Firmware file", Rect{20, 140, 420, 180});
    file.description = u"Click here to select update file";
    file.focusable = true;
    tree.push_back(file);
  }

  // Tests edit the tree directly and then call Notify on the server. An edit alone tells the
  // server nothing, since it works from a description it has already taken.
  AccessibleTree tree;
  std::vector<int> invoked;
  std::vector<int> focused;
  std::vector<DWORD> describeThreads;

  AccessibleTree DescribeAccessible() override {
    // One entry per description, so the size of the list counts how often the page was described
    // and the entries show on which thread.
    describeThreads.push_back(GetCurrentThreadId());
    return tree;
  }
  void OnAccessibleInvoke(int id) override { invoked.push_back(id); }
  void OnAccessibleFocus(int id) override { focused.push_back(id); }
};

// A property's value as text: "" when empty, "true"/"false", a number or the string.
std::wstring Text(const VARIANT& value) {
  // Gives properties of different types one comparable form. A double loses its fraction, so 40.0
  // becomes "40". An unexpected type becomes a visible marker, not an empty text, which would pass
  // for a missing value. The VARIANT stays the caller's to clear.
  switch (value.vt) {
    case VT_BOOL: return value.boolVal == VARIANT_TRUE ? L"true" : L"false";
    case VT_R8: return std::to_wstring(static_cast<long>(value.dblVal));
    case VT_I4: return std::to_wstring(value.lVal);
    case VT_BSTR: return value.bstrVal;
    case VT_EMPTY: return L"";
    default: return L"<type " + std::to_wstring(value.vt) + L">";
  }
}

// What readers would be told; `canNotify` stands for a system with notification
// events (true) or without them (false, as Wine).
class RecordedEvents : public UiaEventSink {
 public:
  // One shape for the five kinds of event. Fields a kind does not use stay 0 or empty, and a
  // notification carries its spoken text in `now`.
  struct Event {
    std::string kind;
    IUnknown* element;  // compared, never called
    PROPERTYID property;
    std::wstring before;
    std::wstring now;
  };
  std::vector<Event> events;
  bool canNotify = true;

  // No reference is taken on the element, here or in the other methods, so a recorded pointer can
  // be compared only while its provider is alive.
  void FocusChanged(IRawElementProviderSimple* element) override { events.push_back({"focus", element, 0, L"", L""}); }
  void ChildrenInvalidated(IRawElementProviderSimple* parent) override {
    events.push_back({"children", parent, 0, L"", L""});
  }
  void PropertyChanged(IRawElementProviderSimple* element, PROPERTYID property, const VARIANT& before,
                       const VARIANT& now) override {
    // The values are turned into text at once because the VARIANTs belong to the caller and may be
    // cleared after this call returns.
    events.push_back({"property", element, property, Text(before), Text(now)});
  }
  bool CanNotify() override { return canNotify; }
  void Notification(IRawElementProviderSimple* element, const wchar_t* text) override {
    events.push_back({"notification", element, 0, L"", text});
  }
  void LiveRegionChanged(IRawElementProviderSimple* element) override {
    events.push_back({"live", element, 0, L"", L""});
  }
};

// A borderless window at a known place whose messages reach the server as the
// program's window passes them on.
class UiaProviderTest : public ::testing::Test {
 protected:
  // The order matters. Messages sent while the window is being created find no server pointer and
  // go to the default procedure. The pointer is stored before Attach so that messages from then on
  // reach the server, and the root is fetched only after Attach.
  void SetUp() override {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"UiaProviderTestWindow";
    // The result is not checked: when several tests run in one process the class is already
    // registered from the second test on, and creating the window by class name works all the
    // same.
    RegisterClassExW(&windowClass);
    // A popup without a border has its client area start at the window's own corner, so the two
    // constants are also the screen position of client point (0, 0). The window is created hidden.
    window_ = CreateWindowExW(0, windowClass.lpszClassName, L"Provider test", WS_POPUP, kWindowLeft, kWindowTop, 640,
                              480, nullptr, nullptr, windowClass.hInstance, nullptr);
    ASSERT_NE(window_, nullptr);
    SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&server_));
    server_.Attach(window_, events_);
    root_ = server_.Root();
  }

  void TearDown() override {
    // The server lets go of the window while the handle is still valid. Tests that detach by
    // themselves come through here too, so Detach must bear a second call.
    server_.Detach();
    DestroyWindow(window_);
  }

  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* server = reinterpret_cast<UiaServer*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    LRESULT answer = 0;
    // The server's answer is returned only when it claims the message; otherwise the message takes
    // the default path, as it does before the server pointer is set.
    if (server != nullptr && server->HandleMessage(message, wParam, lParam, answer)) return answer;
    return DefWindowProcW(window, message, wParam, lParam);
  }

  // Runs the window's queue until it is empty.
  static void Pump() {
    // Stands for the moment when the window's thread is idle: work the server has posted to the
    // window runs here. Peeking also delivers messages sent from other threads, which is how a
    // waiting reader thread gets served.
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
  }

  // The child of the root at that place in the core's order, walked as a reader walks.
  IRawElementProviderFragment* Child(size_t index) {
    // The caller owns the returned reference and must release it. Null comes back when the place
    // lies beyond the last child.
    IRawElementProviderFragment* child = nullptr;
    EXPECT_EQ(root_->Navigate(NavigateDirection_FirstChild, &child), S_OK);
    // The sibling is fetched before the current child is released, so one reference is held at a
    // time. For index 2 the walk goes from the heading to the progress and on to Next, releasing
    // the first two and returning Next.
    for (size_t i = 0; i < index && child != nullptr; ++i) {
      IRawElementProviderFragment* next = nullptr;
      EXPECT_EQ(child->Navigate(NavigateDirection_NextSibling, &next), S_OK);
      child->Release();
      child = next;
    }
    return child;
  }

  // The declaration order counts: the server is built with a reference to `told_`, so the recorder
  // must exist before it and be destroyed after it.
  PageEvents events_;
  RecordedEvents told_;
  HWND window_ = nullptr;
  UiaServer server_{told_};
  // Borrowed from the server without a reference of its own. A test that uses the root after
  // Detach has to take one first.
  UiaRoot* root_ = nullptr;
};

// Returns a new reference the caller must release, or null when the object is null or does not
// offer the interface.
template <typename Interface>
Interface* As(IUnknown* object) {
  Interface* result = nullptr;
  if (object != nullptr) object->QueryInterface(__uuidof(Interface), reinterpret_cast<void**>(&result));
  return result;
}

// Whether two interface pointers are one COM object.
bool SameObject(IUnknown* first, IUnknown* second) {
  // COM promises one fixed pointer per object only for IUnknown; two other interface pointers of
  // the same object may differ in value. So both sides are queried for IUnknown before comparing.
  // Two nulls do not count as the same object.
  IUnknown* a = As<IUnknown>(first);
  IUnknown* b = As<IUnknown>(second);
  const bool same = a != nullptr && a == b;
  if (a != nullptr) a->Release();
  if (b != nullptr) b->Release();
  return same;
}

// The caller gets the VARIANT and must clear it if it can hold a string. When the fragment offers
// no simple provider, the expectation fails and an empty VARIANT comes back, so the test goes on
// to report its other checks.
VARIANT Property(IRawElementProviderFragment* fragment, PROPERTYID property) {
  VARIANT value;
  VariantInit(&value);
  IRawElementProviderSimple* simple = As<IRawElementProviderSimple>(fragment);
  EXPECT_NE(simple, nullptr);
  if (simple == nullptr) return value;
  EXPECT_EQ(simple->GetPropertyValue(property, &value), S_OK);
  simple->Release();
  return value;
}

std::wstring StringProperty(IRawElementProviderFragment* fragment, PROPERTYID property) {
  VARIANT value = Property(fragment, property);
  // The string is copied before VariantClear frees it. The marker keeps a property of another
  // type, or an empty one, from passing for an empty string.
  std::wstring text = value.vt == VT_BSTR ? std::wstring(value.bstrVal) : L"<not a string>";
  VariantClear(&value);
  return text;
}

// Any property as Text() shows it.
std::wstring TextProperty(IRawElementProviderFragment* fragment, PROPERTYID property) {
  VARIANT value = Property(fragment, property);
  std::wstring text = Text(value);
  VariantClear(&value);
  return text;
}

// Gives -1 when the property is not a 32-bit integer, a value that none of the expected types or
// settings has.
int IntProperty(IRawElementProviderFragment* fragment, PROPERTYID property) {
  VARIANT value = Property(fragment, property);
  return value.vt == VT_I4 ? value.lVal : -1;
}

// 1 true, 0 false, -1 not a boolean.
int BoolProperty(IRawElementProviderFragment* fragment, PROPERTYID property) {
  VARIANT value = Property(fragment, property);
  if (value.vt != VT_BOOL) return -1;
  return value.boolVal == VARIANT_TRUE ? 1 : 0;
}

TEST_F(UiaProviderTest, ChildrenComeInTheCoresOrderWithTheirNamesTypesAndStates) {
  // One row per child in page order. Description and heading level are compared as text so that a
  // single column can hold both a real value and "" for a property left empty. Back shows that
  // availability of a pattern does not depend on being enabled: enabled is 0, invoke is 1.
  struct Expected {
    const wchar_t* automationId;
    CONTROLTYPEID type;
    const wchar_t* name;
    const wchar_t* description;   // "" when there is none
    const wchar_t* headingLevel;  // "" for no heading
    int enabled;
    int focusable;
    int focused;
    int invoke;
    int rangeValue;
  };
  const Expected expected[] = {
      {L"7", 50020, L"Updating the dongle", L"", L"80051", 1, 0, 0, 0, 0},
      {L"9", 50012, L"Progress", L"", L"", 1, 0, 0, 0, 1},
      {L"3", 50000, L"Next", L"", L"", 1, 1, 1, 1, 0},
      {L"4", 50000, L"Back", L"", L"", 0, 1, 0, 1, 0},
      {L"5", 50000, L"Firmware file", L"Click here to select update file", L"", 1, 1, 0, 1, 0},
  };
  IRawElementProviderFragment* child = nullptr;
  ASSERT_EQ(root_->Navigate(NavigateDirection_FirstChild, &child), S_OK);
  IRawElementProviderFragment* previous = nullptr;
  for (const Expected& row : expected) {
    // Narrows the id for the message by taking its first character only, which is enough because
    // the ids on this page have one digit.
    SCOPED_TRACE(testing::Message() << "node " << std::string(row.automationId, row.automationId + 1));
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(StringProperty(child, UIA_AutomationIdPropertyId), row.automationId);
    EXPECT_EQ(IntProperty(child, UIA_ControlTypePropertyId), row.type);
    EXPECT_EQ(StringProperty(child, UIA_NamePropertyId), row.name);
    EXPECT_EQ(TextProperty(child, UIA_FullDescriptionPropertyId), row.description);
    // The description is expected under both properties, so a reader that asks for just one of
    // them still gets it.
    EXPECT_EQ(TextProperty(child, UIA_HelpTextPropertyId), row.description);
    EXPECT_EQ(TextProperty(child, UIA_HeadingLevelPropertyId), row.headingLevel);
    EXPECT_EQ(BoolProperty(child, UIA_IsEnabledPropertyId), row.enabled);
    EXPECT_EQ(BoolProperty(child, UIA_IsKeyboardFocusablePropertyId), row.focusable);
    EXPECT_EQ(BoolProperty(child, UIA_HasKeyboardFocusPropertyId), row.focused);
    EXPECT_EQ(BoolProperty(child, UIA_IsInvokePatternAvailablePropertyId), row.invoke);
    EXPECT_EQ(BoolProperty(child, UIA_IsRangeValuePatternAvailablePropertyId), row.rangeValue);
    EXPECT_EQ(BoolProperty(child, UIA_IsOffscreenPropertyId), 0);

    IRawElementProviderFragment* parent = nullptr;
    EXPECT_EQ(child->Navigate(NavigateDirection_Parent, &parent), S_OK);
    // The cast chooses one base of the root: it implements several COM interfaces, each with its
    // own IUnknown, so a direct conversion would be ambiguous.
    EXPECT_TRUE(SameObject(parent, static_cast<IRawElementProviderFragment*>(root_)));
    if (parent != nullptr) parent->Release();
    IRawElementProviderFragmentRoot* fragmentRoot = nullptr;
    EXPECT_EQ(child->get_FragmentRoot(&fragmentRoot), S_OK);
    EXPECT_TRUE(SameObject(fragmentRoot, static_cast<IRawElementProviderFragment*>(root_)));
    if (fragmentRoot != nullptr) fragmentRoot->Release();
    IRawElementProviderFragment* before = nullptr;
    EXPECT_EQ(child->Navigate(NavigateDirection_PreviousSibling, &before), S_OK);
    // The first child must have nothing before it; each later one must lead back to the very
    // object the forward walk came from, not merely to an equal node.
    EXPECT_TRUE(previous == nullptr ? before == nullptr : SameObject(before, previous));
    if (before != nullptr) before->Release();
    IRawElementProviderFragment* grandchild = nullptr;
    EXPECT_EQ(child->Navigate(NavigateDirection_FirstChild, &grandchild), S_OK);
    EXPECT_EQ(grandchild, nullptr);

    // The previous child's reference is kept for one more row, because the next row compares its
    // backward step with it. Clearing `child` first means a failed step leaves null, which stops
    // the test at the top of the next row.
    if (previous != nullptr) previous->Release();
    previous = child;
    child = nullptr;
    EXPECT_EQ(previous->Navigate(NavigateDirection_NextSibling, &child), S_OK);
  }
  EXPECT_EQ(child, nullptr) << "no sixth child: the system speaks announcements itself, without a live region";
  IRawElementProviderFragment* last = nullptr;
  EXPECT_EQ(root_->Navigate(NavigateDirection_LastChild, &last), S_OK);
  EXPECT_TRUE(SameObject(last, previous)) << "the last child is the one the walk ended on";
  if (last != nullptr) last->Release();
  if (previous != nullptr) previous->Release();
}

// Until SetName is called the root reports the window's caption. Afterwards reads give the new
// name at once, while the event waits for the idle moment and carries the caption as the old
// value.
TEST_F(UiaProviderTest, TheWindowsElementIsNamedByItsCaptionUntilTheCoreNamesIt) {
  IRawElementProviderFragment* window = root_;
  EXPECT_EQ(StringProperty(window, UIA_NamePropertyId), L"Provider test");
  server_.SetName(u"Corvane HT40Q Headset Updater");
  EXPECT_EQ(StringProperty(window, UIA_NamePropertyId), L"Corvane HT40Q Headset Updater");
  wchar_t caption[64] = {};
  GetWindowTextW(window_, caption, 64);
  EXPECT_STREQ(caption, L"Provider test") << "the caption stays the program's";
  EXPECT_TRUE(told_.events.empty()) << "readers are told once the window's thread is idle";
  Pump();
  ASSERT_EQ(told_.events.size(), 1u);
  const RecordedEvents::Event& renamed = told_.events[0];
  EXPECT_EQ(renamed.kind, "property");
  EXPECT_TRUE(SameObject(renamed.element, window));
  EXPECT_EQ(renamed.property, UIA_NamePropertyId);
  EXPECT_EQ(renamed.before, L"Provider test");
  EXPECT_EQ(renamed.now, L"Corvane HT40Q Headset Updater");
}

TEST_F(UiaProviderTest, BoundsAndHitTestAreInScreenCoordinates) {
  POINT origin{0, 0};
  ClientToScreen(window_, &origin);
  // The sums below hold only if the client area really starts at these coordinates, so this is
  // settled before any bounds are read.
  ASSERT_EQ(origin.x, kWindowLeft);
  ASSERT_EQ(origin.y, kWindowTop);
  IRawElementProviderFragment* next = Child(2);
  ASSERT_NE(next, nullptr);
  UiaRect bounds{};
  ASSERT_EQ(next->get_BoundingRectangle(&bounds), S_OK);
  // Next has client rectangle 300, 200, 400, 240 and the window stands at 200, 150, so its screen
  // rectangle starts at 500, 350 with width 100 and height 40.
  EXPECT_EQ(bounds.left, kWindowLeft + 300);
  EXPECT_EQ(bounds.top, kWindowTop + 200);
  EXPECT_EQ(bounds.width, 100);
  EXPECT_EQ(bounds.height, 40);

  IRawElementProviderFragment* hit = nullptr;
  // Client point (350, 239) is in the last row of Next, whose bottom edge 240 is no longer part of
  // it. A hit test that forgot the window's position would look at (550, 389), which lies on no
  // node.
  ASSERT_EQ(root_->ElementProviderFromPoint(kWindowLeft + 350, kWindowTop + 239, &hit), S_OK);
  EXPECT_TRUE(SameObject(hit, next)) << "the point lies on Next";
  if (hit != nullptr) hit->Release();
  // A point left of the window lies on no node.
  ASSERT_EQ(root_->ElementProviderFromPoint(kWindowLeft - 1, kWindowTop + 239, &hit), S_OK);
  EXPECT_EQ(hit, nullptr);

  // The window moved and nothing on the page changed: the bounds follow the window.
  const size_t described = events_.describeThreads.size();
  // Moves the window by 50 and 30; the zero size is ignored because of SWP_NOSIZE. Next must then
  // start at 550, 380 without the page being described again, so the window's position has to be
  // taken into account when the bounds are read.
  SetWindowPos(window_, nullptr, kWindowLeft + 50, kWindowTop + 30, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  ASSERT_EQ(next->get_BoundingRectangle(&bounds), S_OK);
  EXPECT_EQ(bounds.left, kWindowLeft + 50 + 300);
  EXPECT_EQ(bounds.top, kWindowTop + 30 + 200);
  EXPECT_EQ(events_.describeThreads.size(), described) << "the page was described again for a move";
  next->Release();
}

// No change is notified between the reads, so the answer must come from the window's present
// state. Minimizing alone turns the value to 1 and restoring turns it back to 0, for the same
// provider object.
TEST_F(UiaProviderTest, EveryNodeOfAMinimizedWindowIsOffscreen) {
  IRawElementProviderFragment* next = Child(2);
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(BoolProperty(next, UIA_IsOffscreenPropertyId), 0);
  ShowWindow(window_, SW_MINIMIZE);
  ASSERT_TRUE(IsIconic(window_));
  EXPECT_EQ(BoolProperty(next, UIA_IsOffscreenPropertyId), 1);
  ShowWindow(window_, SW_RESTORE);
  EXPECT_EQ(BoolProperty(next, UIA_IsOffscreenPropertyId), 0);
  next->Release();
}

TEST_F(UiaProviderTest, InvokeReachesTheCoreLaterOnTheWindowsThreadAndOnlyForEnabledButtons) {
  IRawElementProviderFragment* next = Child(2);
  IRawElementProviderFragment* back = Child(3);
  IRawElementProviderFragment* title = Child(0);
  ASSERT_NE(next, nullptr);
  ASSERT_NE(back, nullptr);
  ASSERT_NE(title, nullptr);

  IUnknown* pattern = nullptr;
  ASSERT_EQ(As<IRawElementProviderSimple>(next)->GetPatternProvider(UIA_InvokePatternId, &pattern), S_OK);
  next->Release();  // the reference As took
  // The pattern is returned as plain IUnknown and queried for its interface. That makes two
  // references, both released once the presses on Next are done.
  IInvokeProvider* invoke = As<IInvokeProvider>(pattern);
  ASSERT_NE(invoke, nullptr);
  EXPECT_EQ(invoke->Invoke(), S_OK);
  // A press may open a modal dialog: the reader is answered before the core runs it.
  EXPECT_TRUE(events_.invoked.empty());
  Pump();
  EXPECT_EQ(events_.invoked, std::vector<int>{kNext});
  // A system dialog opened: the core describes its buttons disabled, and a press
  // is refused at once, before readers are told of the change.
  events_.tree[2].enabled = false;
  // Makes the server's description out of date. The queue is not run before the next press, so the
  // refusal shows that Invoke looks at the changed page itself and does not wait for the idle
  // moment.
  server_.Notify(AccessibleChange::kStructure, 0);
  EXPECT_EQ(invoke->Invoke(), kUiaElementNotEnabled);
  EXPECT_EQ(next->SetFocus(), kUiaElementNotEnabled);
  // Running the queue now shows that the refused press left nothing behind: the list still holds
  // just the first one.
  Pump();
  EXPECT_EQ(events_.invoked, std::vector<int>{kNext});
  invoke->Release();
  pattern->Release();

  IInvokeProvider* disabled = As<IInvokeProvider>(back);
  // A disabled button still hands out the interface; the refusal comes from the call. A reader can
  // thus tell a button that is disabled for now from a node that can never be pressed.
  ASSERT_NE(disabled, nullptr);
  EXPECT_EQ(disabled->Invoke(), kUiaElementNotEnabled);
  Pump();
  EXPECT_EQ(events_.invoked, std::vector<int>{kNext});
  disabled->Release();

  IRawElementProviderSimple* text = As<IRawElementProviderSimple>(title);
  ASSERT_EQ(text->GetPatternProvider(UIA_InvokePatternId, &pattern), S_OK);
  EXPECT_EQ(pattern, nullptr) << "a text cannot be pressed";
  // The object itself refuses the interface as well, so a text cannot be pressed by querying it
  // directly instead of asking for the pattern.
  EXPECT_EQ(As<IInvokeProvider>(title), nullptr);
  text->Release();
  next->Release();
  back->Release();
  title->Release();
}

TEST_F(UiaProviderTest, TheProgressIsAReadOnlyRangeValue) {
  IRawElementProviderFragment* progress = Child(1);
  ASSERT_NE(progress, nullptr);
  IUnknown* pattern = nullptr;
  IRawElementProviderSimple* simple = As<IRawElementProviderSimple>(progress);
  ASSERT_EQ(simple->GetPatternProvider(UIA_RangeValuePatternId, &pattern), S_OK);
  IRangeValueProvider* range = As<IRangeValueProvider>(pattern);
  ASSERT_NE(range, nullptr);
  double number = -1;
  EXPECT_EQ(range->get_Value(&number), S_OK);
  EXPECT_EQ(number, 40);
  EXPECT_EQ(range->get_Minimum(&number), S_OK);
  EXPECT_EQ(number, 0);
  EXPECT_EQ(range->get_Maximum(&number), S_OK);
  EXPECT_EQ(number, 100);
  BOOL readOnly = FALSE;
  EXPECT_EQ(range->get_IsReadOnly(&readOnly), S_OK);
  EXPECT_TRUE(readOnly);
  // Must fail, in keeping with the read-only answer above: the progress is the core's to change.
  EXPECT_NE(range->SetValue(90), S_OK);

  // Only the notification separates the edit from the new reading of 75; the queue is not run in
  // between.
  events_.tree[1].value = 75;
  server_.Notify(AccessibleChange::kValue, kProgress);
  EXPECT_EQ(range->get_Value(&number), S_OK);
  EXPECT_EQ(number, 75) << "the value is the core's as soon as it tells of it";

  ASSERT_EQ(simple->GetPatternProvider(UIA_InvokePatternId, &pattern), S_OK);
  EXPECT_EQ(pattern, nullptr) << "a progress bar cannot be pressed";
  range->Release();
  simple->Release();
  progress->Release();
}

TEST_F(UiaProviderTest, FocusIsTheCoresAndMovesThroughIt) {
  IRawElementProviderFragment* focused = nullptr;
  ASSERT_EQ(root_->GetFocus(&focused), S_OK);
  ASSERT_NE(focused, nullptr);
  EXPECT_EQ(StringProperty(focused, UIA_NamePropertyId), L"Next");
  focused->Release();

  IRawElementProviderFragment* title = Child(0);
  IRawElementProviderFragment* back = Child(3);
  // Two different refusals: a node that can take no focus at all fails in some way, while a
  // disabled but focusable button must give exactly the not-enabled code. Neither request may
  // reach the core.
  EXPECT_NE(title->SetFocus(), S_OK) << "a text takes no focus";
  EXPECT_EQ(back->SetFocus(), kUiaElementNotEnabled);
  EXPECT_TRUE(events_.focused.empty());
  events_.tree[3].enabled = true;
  server_.Notify(AccessibleChange::kStructure, 0);
  EXPECT_EQ(back->SetFocus(), S_OK);
  // Already recorded without running the queue: a focus request reaches the core within the call,
  // unlike a press, which is put off.
  EXPECT_EQ(events_.focused, std::vector<int>{kBack});

  events_.tree[2].focused = false;
  // Id 0 stands for no control. The query for the focus still succeeds then and gives null, so
  // callers must check the pointer and not just the result code.
  server_.Notify(AccessibleChange::kFocus, 0);
  ASSERT_EQ(root_->GetFocus(&focused), S_OK);
  EXPECT_EQ(focused, nullptr) << "no control has the focus";
  title->Release();
  back->Release();
}

TEST_F(UiaProviderTest, ANodeThatLeftThePageIsNoLongerAvailable) {
  IRawElementProviderFragment* back = Child(3);
  ASSERT_NE(back, nullptr);
  // Taken while Back is still on the page, to show that an interface a reader already holds goes
  // dead together with its node.
  IInvokeProvider* invoke = As<IInvokeProvider>(back);
  events_.tree.erase(events_.tree.begin() + 3);
  server_.Notify(AccessibleChange::kStructure, 0);

  VARIANT value;
  IRawElementProviderSimple* simple = As<IRawElementProviderSimple>(back);
  EXPECT_EQ(simple->GetPropertyValue(UIA_NamePropertyId, &value), kUiaElementNotAvailable)
      << "gone before readers are told of the page change";
  UiaRect bounds{};
  EXPECT_EQ(back->get_BoundingRectangle(&bounds), kUiaElementNotAvailable);
  IRawElementProviderFragment* sibling = nullptr;
  EXPECT_EQ(back->Navigate(NavigateDirection_PreviousSibling, &sibling), kUiaElementNotAvailable);
  events_.tree[2].enabled = true;
  EXPECT_EQ(invoke->Invoke(), kUiaElementNotAvailable);

  // Lets the removal be told before the id returns, so that leaving and coming back are two
  // separate changes.
  Pump();
  // The node comes back with its id on a later page: that is a new element, the
  // old one stays gone.
  AccessibleNode again = Node(kBack, AccessibleRole::kButton, u"Back", Rect{180, 200, 280, 240});
  // Same id, same place, same name: only the identity of the provider tells the new Back from the
  // old. The old object must not come alive again, or a press meant for an earlier page could land
  // on this one.
  events_.tree.insert(events_.tree.begin() + 3, again);
  server_.Notify(AccessibleChange::kStructure, 0);
  EXPECT_EQ(simple->GetPropertyValue(UIA_NamePropertyId, &value), kUiaElementNotAvailable);
  EXPECT_EQ(invoke->Invoke(), kUiaElementNotAvailable);
  IRawElementProviderFragment* fresh = Child(3);
  ASSERT_NE(fresh, nullptr);
  EXPECT_FALSE(SameObject(fresh, back));
  EXPECT_EQ(StringProperty(fresh, UIA_NamePropertyId), L"Back");
  Pump();
  EXPECT_TRUE(events_.invoked.empty());
  fresh->Release();
  invoke->Release();
  simple->Release();
  back->Release();
}

// Whether the events hold exactly one of that kind, property and values on that element.
bool ToldOnce(const std::vector<RecordedEvents::Event>& told, const std::string& kind, IUnknown* element,
              PROPERTYID property, const std::wstring& before, const std::wstring& now) {
  // Counts matches instead of stopping at the first, so an event told twice fails just as a
  // missing one does.
  int found = 0;
  for (const RecordedEvents::Event& event : told)
    if (event.kind == kind && SameObject(event.element, element) && event.property == property &&
        event.before == before && event.now == now)
      ++found;
  return found == 1;
}

TEST_F(UiaProviderTest, ABurstOfChangesIsToldOnceFromOneDescription) {
  IRawElementProviderFragment* title = Child(0);
  IRawElementProviderFragment* progress = Child(1);
  IRawElementProviderFragment* back = Child(3);
  IRawElementProviderFragment* file = Child(4);
  ASSERT_NE(file, nullptr);
  IUnknown* root = static_cast<IRawElementProviderSimple*>(root_);
  // Taken after the walks above, which have the page described themselves, so the difference
  // counts only what the burst causes.
  const size_t described = events_.describeThreads.size();

  // What the core does as a file is chosen and the update starts to move.
  events_.tree[0].name = u"Updating the headset";
  events_.tree[3].enabled = true;
  events_.tree[4].description = u"HT40Q_6201_V1.0.5.ef";
  server_.Notify(AccessibleChange::kStructure, 0);
  // The value passes through 60 on its way to 75 within one burst. Readers must hear a single
  // change from 40 to 75 and nothing of the step between.
  events_.tree[1].value = 60;
  server_.Notify(AccessibleChange::kValue, kProgress);
  events_.tree[1].value = 75;
  server_.Notify(AccessibleChange::kValue, kProgress);
  server_.Notify(AccessibleChange::kFocus, kNext);
  // The last focus notification wins. The tree still marks Next as focused, so the event must
  // follow the id given here.
  server_.Notify(AccessibleChange::kFocus, kBack);
  EXPECT_TRUE(told_.events.empty()) << "readers are told once the window's thread is idle";
  Pump();

  EXPECT_EQ(events_.describeThreads.size(), described + 1) << "one description serves the whole burst";
  // A reference to the recorder's list, not a copy: after the list is cleared below, it shows the
  // events of the second round.
  const auto& told = told_.events;
  // One for the children, the title's name, Back's enabled state, the file button's description
  // under two properties, the progress value and the focus: seven in all.
  ASSERT_EQ(told.size(), 7u);
  EXPECT_EQ(told.front().kind, "children");
  EXPECT_TRUE(SameObject(told.front().element, root));
  EXPECT_TRUE(ToldOnce(told, "property", title, UIA_NamePropertyId, L"Updating the dongle", L"Updating the headset"));
  EXPECT_TRUE(ToldOnce(told, "property", back, UIA_IsEnabledPropertyId, L"false", L"true"));
  EXPECT_TRUE(ToldOnce(told, "property", file, UIA_FullDescriptionPropertyId, L"Click here to select update file",
                       L"HT40Q_6201_V1.0.5.ef"));
  EXPECT_TRUE(ToldOnce(told, "property", file, UIA_HelpTextPropertyId, L"Click here to select update file",
                       L"HT40Q_6201_V1.0.5.ef"));
  EXPECT_TRUE(ToldOnce(told, "property", progress, UIA_RangeValueValuePropertyId, L"40", L"75"));
  EXPECT_EQ(told.back().kind, "focus") << "the focus is told after what changed on the page";
  EXPECT_TRUE(SameObject(told.back().element, back)) << "the focus ended on Back";

  // No control holds the focus and the progress did not move.
  told_.events.clear();
  // The value is still 75, so this notification leads to no event and only the focus change
  // remains to be told.
  server_.Notify(AccessibleChange::kValue, kProgress);
  server_.Notify(AccessibleChange::kFocus, 0);
  Pump();
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0].kind, "focus");
  EXPECT_TRUE(SameObject(told[0].element, root)) << "the focus went to the window itself";
  title->Release();
  progress->Release();
  back->Release();
  file->Release();
}

TEST_F(UiaProviderTest, TheFirstProgressIsToldBeforeAReaderLooksAtTheBar) {
  // No child has been walked yet, so there is no earlier reading to compare with and the old value
  // is empty. In the burst test the walks come first, and the old value there is 40.
  server_.Notify(AccessibleChange::kValue, kProgress);
  Pump();
  ASSERT_EQ(told_.events.size(), 1u);
  const RecordedEvents::Event& first = told_.events[0];
  EXPECT_EQ(first.kind, "property");
  EXPECT_EQ(first.property, UIA_RangeValueValuePropertyId);
  EXPECT_EQ(first.before, L"") << "the reader was never told a value";
  EXPECT_EQ(first.now, L"40");
  IRawElementProviderFragment* progress = Child(1);
  EXPECT_TRUE(SameObject(first.element, progress));
  if (progress != nullptr) progress->Release();
}

TEST_F(UiaProviderTest, AnnouncementsAreSpokenAfterTheFocusMoves) {
  IUnknown* root = static_cast<IRawElementProviderSimple*>(root_);
  // One announcement comes before the focus change and one after it. Both must be told after the
  // focus and in the order they were made.
  server_.Announce(u"Update the dongle");
  server_.Notify(AccessibleChange::kFocus, kNext);
  server_.Announce(u"Dongle found");
  Pump();
  const auto& told = told_.events;
  ASSERT_EQ(told.size(), 3u);
  EXPECT_EQ(told[0].kind, "focus");
  EXPECT_EQ(told[1].kind, "notification");
  EXPECT_TRUE(SameObject(told[1].element, root));
  EXPECT_EQ(told[1].now, L"Update the dongle");
  EXPECT_EQ(told[2].kind, "notification");
  EXPECT_EQ(told[2].now, L"Dongle found");
}

TEST_F(UiaProviderTest, WithoutNotificationsALiveRegionSpeaksTheAnnouncements) {
  // Set before the first announcement, so that the server takes the live region for the whole
  // burst.
  told_.canNotify = false;
  server_.Announce(u"Updating");
  server_.Announce(u"10%");
  Pump();
  IRawElementProviderFragment* live = nullptr;
  ASSERT_EQ(root_->Navigate(NavigateDirection_LastChild, &live), S_OK);
  ASSERT_NE(live, nullptr);
  ASSERT_EQ(told_.events.size(), 1u) << "one change for the burst: readers read the region after it";
  EXPECT_EQ(told_.events[0].kind, "live");
  EXPECT_TRUE(SameObject(told_.events[0].element, live));
  // The announcements of one burst are joined with a space into the region's name. Replacing the
  // text each time would lose "Updating", since readers look only after the single event.
  EXPECT_EQ(StringProperty(live, UIA_NamePropertyId), L"Updating 10%");
  EXPECT_EQ(IntProperty(live, UIA_LiveSettingPropertyId), kUiaLivePolite);
  EXPECT_EQ(IntProperty(live, UIA_ControlTypePropertyId), kUiaTextControlType);
  // The region exists to be spoken: it reports itself offscreen and takes no focus, so it does not
  // pass for something visible on the page.
  EXPECT_EQ(BoolProperty(live, UIA_IsOffscreenPropertyId), 1);
  EXPECT_EQ(BoolProperty(live, UIA_IsKeyboardFocusablePropertyId), 0);

  // It follows the core's last node, whose next sibling it is.
  IRawElementProviderFragment* file = Child(4);
  IRawElementProviderFragment* after = nullptr;
  ASSERT_EQ(file->Navigate(NavigateDirection_NextSibling, &after), S_OK);
  EXPECT_TRUE(SameObject(after, live));
  IRawElementProviderFragment* before = nullptr;
  ASSERT_EQ(live->Navigate(NavigateDirection_PreviousSibling, &before), S_OK);
  EXPECT_TRUE(SameObject(before, file));
  IRawElementProviderFragment* parent = nullptr;
  ASSERT_EQ(live->Navigate(NavigateDirection_Parent, &parent), S_OK);
  EXPECT_TRUE(SameObject(parent, static_cast<IRawElementProviderFragment*>(root_)));

  // The live region is not a node of the core, yet it must go with the window like the others. The
  // held references are released only after that, so its provider has to outlive the detached
  // server.
  server_.Detach();
  VARIANT value;
  EXPECT_EQ(As<IRawElementProviderSimple>(live)->GetPropertyValue(UIA_NamePropertyId, &value), kUiaElementNotAvailable);
  live->Release();  // the reference As took
  for (IRawElementProviderFragment* held : {after, before, parent, file, live})
    if (held != nullptr) held->Release();
}

TEST_F(UiaProviderTest, CallsFromAnotherThreadAreAnsweredOnTheWindowsThread) {
  IRawElementProviderFragment* next = Child(2);
  ASSERT_NE(next, nullptr);
  // The page changed: the reader's read has it described anew.
  server_.Notify(AccessibleChange::kStructure, 0);
  // Cleared after the walk to Next, so that the entries checked at the end come from the reader's
  // calls alone.
  events_.describeThreads.clear();
  // Only the flag is atomic. The name and the result are plain variables, read after the join,
  // which makes the reader's writes visible here.
  std::atomic<bool> done{false};
  std::wstring name;
  HRESULT focus = E_FAIL;
  std::thread reader([&] {
    name = StringProperty(next, UIA_NamePropertyId);
    focus = next->SetFocus();
    done = true;
  });
  // The window's thread serves the reader's calls while it waits for messages.
  while (!done) {
    // The timeout of 50 ms is needed because setting the flag sends no message: without it the
    // wait could go on after the reader has finished.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
    Pump();
  }
  reader.join();
  EXPECT_EQ(name, L"Next");
  EXPECT_EQ(focus, S_OK);
  EXPECT_EQ(events_.focused, std::vector<int>{kNext});
  ASSERT_FALSE(events_.describeThreads.empty());
  for (DWORD thread : events_.describeThreads) EXPECT_EQ(thread, GetCurrentThreadId());
  next->Release();
}

TEST_F(UiaProviderTest, ReadsAfterTheChangesWereToldNeedNotTheWindowsThread) {
  IRawElementProviderFragment* next = Child(2);
  ASSERT_NE(next, nullptr);
  events_.tree[2].name = u"Next page";
  server_.Notify(AccessibleChange::kStructure, 0);
  // Running the queue tells the change and leaves an up-to-date description behind. Without this
  // step the read would need the window's thread, as in the test before.
  Pump();
  const size_t described = events_.describeThreads.size();
  std::atomic<bool> done{false};
  std::wstring name;
  UiaRect bounds{};
  std::thread reader([&] {
    name = StringProperty(next, UIA_NamePropertyId);
    next->get_BoundingRectangle(&bounds);
    done = true;
  });
  // The window's thread does not serve messages: the reader is answered from
  // the description made when the change was told.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!done && std::chrono::steady_clock::now() < deadline) Sleep(10);
  // Noted before any messages are served. If the reader is still blocked after ten seconds, the
  // loop below helps it to finish, so the test fails with a message instead of hanging in the
  // join.
  const bool answeredAlone = done;
  while (!done) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
    Pump();
  }
  reader.join();
  EXPECT_TRUE(answeredAlone) << "the reader waited for the window's thread";
  EXPECT_EQ(name, L"Next page");
  EXPECT_EQ(bounds.left, kWindowLeft + 300);
  EXPECT_EQ(events_.describeThreads.size(), described);
  next->Release();
}

TEST_F(UiaProviderTest, AfterTheWindowGoesNothingReachesTheCore) {
  IRawElementProviderFragment* next = Child(2);
  ASSERT_NE(next, nullptr);
  // The extra reference must be taken before Detach, since the server may drop its own there and
  // the fixture's pointer only borrows it.
  root_->AddRef();
  UiaRoot* root = root_;
  server_.Detach();
  const size_t asked = events_.describeThreads.size();

  VARIANT value;
  EXPECT_EQ(As<IRawElementProviderSimple>(next)->GetPropertyValue(UIA_NamePropertyId, &value), kUiaElementNotAvailable);
  next->Release();  // the reference As took
  EXPECT_EQ(next->SetFocus(), kUiaElementNotAvailable);
  // The window's element goes with its children.
  EXPECT_EQ(root->GetPropertyValue(UIA_NamePropertyId, &value), kUiaElementNotAvailable);
  SAFEARRAY* runtimeId = nullptr;
  EXPECT_EQ(root->GetRuntimeId(&runtimeId), kUiaElementNotAvailable);
  UiaRect bounds{};
  EXPECT_EQ(root->get_BoundingRectangle(&bounds), kUiaElementNotAvailable);
  EXPECT_EQ(root->SetFocus(), kUiaElementNotAvailable);
  IRawElementProviderFragmentRoot* fragmentRoot = nullptr;
  EXPECT_EQ(root->get_FragmentRoot(&fragmentRoot), kUiaElementNotAvailable);
  IRawElementProviderSimple* host = nullptr;
  EXPECT_EQ(root->get_HostRawElementProvider(&host), kUiaElementNotAvailable);
  IRawElementProviderFragment* child = nullptr;
  // Client point (350, 220) lies on Next, so it is the ended window, not an empty spot, that makes
  // the call fail.
  EXPECT_EQ(root->ElementProviderFromPoint(kWindowLeft + 350, kWindowTop + 220, &child), kUiaElementNotAvailable);
  for (NavigateDirection direction :
       {NavigateDirection_FirstChild, NavigateDirection_LastChild, NavigateDirection_Parent}) {
    EXPECT_EQ(root->Navigate(direction, &child), kUiaElementNotAvailable) << "direction " << direction;
    // The output must be null along with the error, so a caller that looks only at the pointer
    // does not use a stale one.
    EXPECT_EQ(child, nullptr);
  }
  EXPECT_EQ(root->GetFocus(&child), kUiaElementNotAvailable);
  // Changes told after the end reach no reader and no core.
  server_.Notify(AccessibleChange::kStructure, 0);
  Pump();
  EXPECT_TRUE(told_.events.empty());
  // Compared with the count taken right after Detach: neither the reads, the late notification nor
  // the pump may have the page described again.
  EXPECT_EQ(events_.describeThreads.size(), asked);
  EXPECT_TRUE(events_.focused.empty());
  root->Release();
  next->Release();
}

}  // namespace
