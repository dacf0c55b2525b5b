// The window's UI Automation providers, called as UI Automation calls them: the
// children in the core's order, their names, types, states and screen bounds,
// the Invoke and RangeValue patterns, focus, nodes that leave the page, calls
// from UI Automation's own threads, and the end of the window.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "platform/fake/quiet_window_events.h"
#include "platform/win32/uia_fragment.h"
#include "platform/win32/uia_root.h"
#include "platform/win32/uia_server.h"

namespace {

constexpr int kNext = 3;
constexpr int kTitle = 7;
constexpr int kProgress = 9;
constexpr int kBack = 4;
constexpr int kWindowLeft = 200;
constexpr int kWindowTop = 150;

AccessibleNode Node(int id, AccessibleRole role, const char16_t* name, Rect bounds) {
  AccessibleNode node;
  node.id = id;
  node.role = role;
  node.name = name;
  node.bounds = bounds;
  return node;
}

// A page as the core describes it: a title, the progress, an enabled focused
// Next and a disabled Back. Records what the providers ask of it and where.
class PageEvents : public QuietWindowEvents {
 public:
  PageEvents() {
    tree.push_back(Node(kTitle, AccessibleRole::kStaticText, u"Updating the dongle", Rect{20, 60, 420, 90}));
    AccessibleNode progress = Node(kProgress, AccessibleRole::kProgressBar, u"Progress", Rect{20, 100, 420, 120});
    progress.value = 40;
    progress.maximum = 100;
    tree.push_back(progress);
    AccessibleNode next = Node(kNext, AccessibleRole::kButton, u"Next", Rect{300, 200, 400, 240});
    next.focusable = true;
    next.focused = true;
    tree.push_back(next);
    AccessibleNode back = Node(kBack, AccessibleRole::kButton, u"Back", Rect{180, 200, 280, 240});
    back.enabled = false;
    back.focusable = true;
    tree.push_back(back);
  }

  AccessibleTree tree;
  std::vector<int> invoked;
  std::vector<int> focused;
  std::vector<DWORD> describeThreads;

  AccessibleTree DescribeAccessible() override {
    describeThreads.push_back(GetCurrentThreadId());
    return tree;
  }
  void OnAccessibleInvoke(int id) override { invoked.push_back(id); }
  void OnAccessibleFocus(int id) override { focused.push_back(id); }
};

// What readers would be told.
class RecordedEvents : public UiaEventSink {
 public:
  struct Event {
    std::string kind;
    IUnknown* element;  // compared, never called
    int before;
    int now;
  };
  std::vector<Event> events;

  void FocusChanged(IRawElementProviderSimple* element) override { events.push_back({"focus", element, 0, 0}); }
  void ChildrenInvalidated(IRawElementProviderSimple* parent) override { events.push_back({"children", parent, 0, 0}); }
  void RangeValueChanged(IRawElementProviderSimple* element, int before, int now) override {
    events.push_back({"value", element, before, now});
  }
};

// A borderless window at a known place whose messages reach the server as the
// program's window passes them on.
class UiaProviderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"UiaProviderTestWindow";
    RegisterClassExW(&windowClass);
    window_ = CreateWindowExW(0, windowClass.lpszClassName, L"Provider test", WS_POPUP, kWindowLeft, kWindowTop, 640,
                              480, nullptr, nullptr, windowClass.hInstance, nullptr);
    ASSERT_NE(window_, nullptr);
    SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&server_));
    server_.Attach(window_, events_);
    root_ = server_.Root();
  }

  void TearDown() override {
    server_.Detach();
    DestroyWindow(window_);
  }

  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* server = reinterpret_cast<UiaServer*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    LRESULT answer = 0;
    if (server != nullptr && server->HandleMessage(message, wParam, lParam, answer)) return answer;
    return DefWindowProcW(window, message, wParam, lParam);
  }

  // Runs the window's queue until it is empty.
  static void Pump() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
  }

  // The child of the root at that place in the core's order, walked as a reader walks.
  IRawElementProviderFragment* Child(size_t index) {
    IRawElementProviderFragment* child = nullptr;
    EXPECT_EQ(root_->Navigate(NavigateDirection_FirstChild, &child), S_OK);
    for (size_t i = 0; i < index && child != nullptr; ++i) {
      IRawElementProviderFragment* next = nullptr;
      EXPECT_EQ(child->Navigate(NavigateDirection_NextSibling, &next), S_OK);
      child->Release();
      child = next;
    }
    return child;
  }

  PageEvents events_;
  RecordedEvents told_;
  HWND window_ = nullptr;
  UiaServer server_{told_};
  UiaRoot* root_ = nullptr;
};

template <typename Interface>
Interface* As(IUnknown* object) {
  Interface* result = nullptr;
  if (object != nullptr) object->QueryInterface(__uuidof(Interface), reinterpret_cast<void**>(&result));
  return result;
}

// Whether two interface pointers are one COM object.
bool SameObject(IUnknown* first, IUnknown* second) {
  IUnknown* a = As<IUnknown>(first);
  IUnknown* b = As<IUnknown>(second);
  const bool same = a != nullptr && a == b;
  if (a != nullptr) a->Release();
  if (b != nullptr) b->Release();
  return same;
}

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
  std::wstring text = value.vt == VT_BSTR ? std::wstring(value.bstrVal) : L"<not a string>";
  VariantClear(&value);
  return text;
}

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
  struct Expected {
    const wchar_t* automationId;
    CONTROLTYPEID type;
    const wchar_t* name;
    int enabled;
    int focusable;
    int focused;
    int invoke;
    int rangeValue;
  };
  const Expected expected[] = {
      {L"7", 50020, L"Updating the dongle", 1, 0, 0, 0, 0},
      {L"9", 50012, L"Progress", 1, 0, 0, 0, 1},
      {L"3", 50000, L"Next", 1, 1, 1, 1, 0},
      {L"4", 50000, L"Back", 0, 1, 0, 1, 0},
  };
  IRawElementProviderFragment* child = nullptr;
  ASSERT_EQ(root_->Navigate(NavigateDirection_FirstChild, &child), S_OK);
  IRawElementProviderFragment* previous = nullptr;
  for (const Expected& row : expected) {
    SCOPED_TRACE(testing::Message() << "node " << std::string(row.automationId, row.automationId + 1));
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(StringProperty(child, UIA_AutomationIdPropertyId), row.automationId);
    EXPECT_EQ(IntProperty(child, UIA_ControlTypePropertyId), row.type);
    EXPECT_EQ(StringProperty(child, UIA_NamePropertyId), row.name);
    EXPECT_EQ(BoolProperty(child, UIA_IsEnabledPropertyId), row.enabled);
    EXPECT_EQ(BoolProperty(child, UIA_IsKeyboardFocusablePropertyId), row.focusable);
    EXPECT_EQ(BoolProperty(child, UIA_HasKeyboardFocusPropertyId), row.focused);
    EXPECT_EQ(BoolProperty(child, UIA_IsInvokePatternAvailablePropertyId), row.invoke);
    EXPECT_EQ(BoolProperty(child, UIA_IsRangeValuePatternAvailablePropertyId), row.rangeValue);

    IRawElementProviderFragment* parent = nullptr;
    EXPECT_EQ(child->Navigate(NavigateDirection_Parent, &parent), S_OK);
    EXPECT_TRUE(SameObject(parent, static_cast<IRawElementProviderFragment*>(root_)));
    if (parent != nullptr) parent->Release();
    IRawElementProviderFragmentRoot* fragmentRoot = nullptr;
    EXPECT_EQ(child->get_FragmentRoot(&fragmentRoot), S_OK);
    EXPECT_TRUE(SameObject(fragmentRoot, static_cast<IRawElementProviderFragment*>(root_)));
    if (fragmentRoot != nullptr) fragmentRoot->Release();
    IRawElementProviderFragment* before = nullptr;
    EXPECT_EQ(child->Navigate(NavigateDirection_PreviousSibling, &before), S_OK);
    EXPECT_TRUE(previous == nullptr ? before == nullptr : SameObject(before, previous));
    if (before != nullptr) before->Release();
    IRawElementProviderFragment* grandchild = nullptr;
    EXPECT_EQ(child->Navigate(NavigateDirection_FirstChild, &grandchild), S_OK);
    EXPECT_EQ(grandchild, nullptr);

    if (previous != nullptr) previous->Release();
    previous = child;
    child = nullptr;
    EXPECT_EQ(previous->Navigate(NavigateDirection_NextSibling, &child), S_OK);
  }
  EXPECT_EQ(child, nullptr) << "no fifth child";
  IRawElementProviderFragment* last = nullptr;
  EXPECT_EQ(root_->Navigate(NavigateDirection_LastChild, &last), S_OK);
  EXPECT_TRUE(SameObject(last, previous)) << "the last child is the one the walk ended on";
  if (last != nullptr) last->Release();
  if (previous != nullptr) previous->Release();
}

TEST_F(UiaProviderTest, TheWindowsElementIsNamedByItsCaption) {
  VARIANT name;
  ASSERT_EQ(root_->GetPropertyValue(UIA_NamePropertyId, &name), S_OK);
  ASSERT_EQ(name.vt, VT_BSTR);
  EXPECT_STREQ(name.bstrVal, L"Provider test");
  VariantClear(&name);
}

TEST_F(UiaProviderTest, BoundsAndHitTestAreInScreenCoordinates) {
  POINT origin{0, 0};
  ClientToScreen(window_, &origin);
  ASSERT_EQ(origin.x, kWindowLeft);
  ASSERT_EQ(origin.y, kWindowTop);
  IRawElementProviderFragment* next = Child(2);
  ASSERT_NE(next, nullptr);
  UiaRect bounds{};
  ASSERT_EQ(next->get_BoundingRectangle(&bounds), S_OK);
  EXPECT_EQ(bounds.left, kWindowLeft + 300);
  EXPECT_EQ(bounds.top, kWindowTop + 200);
  EXPECT_EQ(bounds.width, 100);
  EXPECT_EQ(bounds.height, 40);

  IRawElementProviderFragment* hit = nullptr;
  ASSERT_EQ(root_->ElementProviderFromPoint(kWindowLeft + 350, kWindowTop + 239, &hit), S_OK);
  EXPECT_TRUE(SameObject(hit, next)) << "the point lies on Next";
  if (hit != nullptr) hit->Release();
  // A point left of the window lies on no node.
  ASSERT_EQ(root_->ElementProviderFromPoint(kWindowLeft - 1, kWindowTop + 239, &hit), S_OK);
  EXPECT_EQ(hit, nullptr);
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
  IInvokeProvider* invoke = As<IInvokeProvider>(pattern);
  ASSERT_NE(invoke, nullptr);
  EXPECT_EQ(invoke->Invoke(), S_OK);
  // A press may open a modal dialog: the reader is answered before the core runs it.
  EXPECT_TRUE(events_.invoked.empty());
  Pump();
  EXPECT_EQ(events_.invoked, std::vector<int>{kNext});
  invoke->Release();
  pattern->Release();

  IInvokeProvider* disabled = As<IInvokeProvider>(back);
  ASSERT_NE(disabled, nullptr);
  EXPECT_EQ(disabled->Invoke(), kUiaElementNotEnabled);
  Pump();
  EXPECT_EQ(events_.invoked, std::vector<int>{kNext});
  disabled->Release();

  IRawElementProviderSimple* text = As<IRawElementProviderSimple>(title);
  ASSERT_EQ(text->GetPatternProvider(UIA_InvokePatternId, &pattern), S_OK);
  EXPECT_EQ(pattern, nullptr) << "a text cannot be pressed";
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
  EXPECT_NE(range->SetValue(90), S_OK);

  events_.tree[1].value = 75;
  EXPECT_EQ(range->get_Value(&number), S_OK);
  EXPECT_EQ(number, 75) << "the value is the core's at each call";
  server_.Notify(AccessibleChange::kValue, kProgress);
  EXPECT_EQ(range->get_Value(&number), S_OK);
  EXPECT_EQ(number, 75);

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
  EXPECT_NE(title->SetFocus(), S_OK) << "a text takes no focus";
  EXPECT_EQ(back->SetFocus(), kUiaElementNotEnabled);
  EXPECT_TRUE(events_.focused.empty());
  events_.tree[3].enabled = true;
  EXPECT_EQ(back->SetFocus(), S_OK);
  EXPECT_EQ(events_.focused, std::vector<int>{kBack});

  events_.tree[2].focused = false;
  ASSERT_EQ(root_->GetFocus(&focused), S_OK);
  EXPECT_EQ(focused, nullptr) << "no control has the focus";
  title->Release();
  back->Release();
}

TEST_F(UiaProviderTest, ANodeThatLeftThePageIsNoLongerAvailable) {
  IRawElementProviderFragment* back = Child(3);
  ASSERT_NE(back, nullptr);
  IInvokeProvider* invoke = As<IInvokeProvider>(back);
  events_.tree.pop_back();

  VARIANT value;
  IRawElementProviderSimple* simple = As<IRawElementProviderSimple>(back);
  EXPECT_EQ(simple->GetPropertyValue(UIA_NamePropertyId, &value), kUiaElementNotAvailable)
      << "gone before the page change is announced";
  UiaRect bounds{};
  EXPECT_EQ(back->get_BoundingRectangle(&bounds), kUiaElementNotAvailable);
  IRawElementProviderFragment* sibling = nullptr;
  EXPECT_EQ(back->Navigate(NavigateDirection_PreviousSibling, &sibling), kUiaElementNotAvailable);
  events_.tree[2].enabled = true;
  EXPECT_EQ(invoke->Invoke(), kUiaElementNotAvailable);

  server_.Notify(AccessibleChange::kStructure, 0);
  // The node comes back with its id on a later page: that is a new element, the
  // old one stays gone.
  AccessibleNode again = Node(kBack, AccessibleRole::kButton, u"Back", Rect{180, 200, 280, 240});
  events_.tree.push_back(again);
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

TEST_F(UiaProviderTest, ReadersAreToldOfFocusValueAndPageChanges) {
  IRawElementProviderFragment* progress = Child(1);
  IRawElementProviderFragment* next = Child(2);
  ASSERT_NE(progress, nullptr);
  ASSERT_NE(next, nullptr);
  IUnknown* root = static_cast<IRawElementProviderSimple*>(root_);

  server_.Notify(AccessibleChange::kFocus, kNext);
  server_.Notify(AccessibleChange::kFocus, 0);
  server_.Notify(AccessibleChange::kValue, kProgress);  // unchanged: nothing to tell
  events_.tree[1].value = 75;
  server_.Notify(AccessibleChange::kValue, kProgress);
  server_.Notify(AccessibleChange::kStructure, 0);

  const auto& told = told_.events;
  ASSERT_EQ(told.size(), 4u);
  EXPECT_EQ(told[0].kind, "focus");
  EXPECT_TRUE(SameObject(told[0].element, next)) << "the focus moved to Next";
  EXPECT_EQ(told[1].kind, "focus");
  EXPECT_TRUE(SameObject(told[1].element, root)) << "the focus went to the window itself";
  EXPECT_EQ(told[2].kind, "value");
  EXPECT_TRUE(SameObject(told[2].element, progress));
  EXPECT_EQ(told[2].before, 40);
  EXPECT_EQ(told[2].now, 75);
  EXPECT_EQ(told[3].kind, "children");
  EXPECT_TRUE(SameObject(told[3].element, root));
  progress->Release();
  next->Release();
}

TEST_F(UiaProviderTest, CallsFromAnotherThreadAreAnsweredOnTheWindowsThread) {
  IRawElementProviderFragment* next = Child(2);
  ASSERT_NE(next, nullptr);
  events_.describeThreads.clear();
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

TEST_F(UiaProviderTest, AfterTheWindowGoesNothingReachesTheCore) {
  IRawElementProviderFragment* next = Child(2);
  ASSERT_NE(next, nullptr);
  root_->AddRef();
  UiaRoot* root = root_;
  server_.Detach();
  const size_t asked = events_.describeThreads.size();

  VARIANT value;
  EXPECT_EQ(As<IRawElementProviderSimple>(next)->GetPropertyValue(UIA_NamePropertyId, &value), kUiaElementNotAvailable);
  next->Release();  // the reference As took
  EXPECT_EQ(next->SetFocus(), kUiaElementNotAvailable);
  IRawElementProviderFragment* child = nullptr;
  EXPECT_EQ(root->Navigate(NavigateDirection_FirstChild, &child), kUiaElementNotAvailable);
  EXPECT_EQ(child, nullptr);
  EXPECT_EQ(root->GetFocus(&child), kUiaElementNotAvailable);
  EXPECT_EQ(events_.describeThreads.size(), asked);
  EXPECT_TRUE(events_.focused.empty());
  root->Release();
  next->Release();
}

}  // namespace
