// A screen reader's first look at the program: finds its window, fetches the
// window's element through UI Automation's client side (which asks the window
// with WM_GETOBJECT and UiaRootObjectId) and walks its children, printing one
// line for the window and one for each child:
//   window|NAME
//   TYPE|NAME|enabled=0/1|focusable=0/1|focused=0/1|id=AUTOMATION_ID|bounds=L,T,W,H|value=V
//     |description=D|heading=H|live=S
// TYPE is button, progressbar, text or the control type's number; V is the
// progress bar's range value, "-" for the others; D the full description, H the
// heading level (80051 for a first level heading) and S the live setting (1 for
// polite), "-" where the element has none. A value that cannot be read shows as
// "?" with UI Automation's answer and the value's type. Exits 1 when the window or its
// element cannot be had.
#include <windows.h>

#include <ole2.h>
#include <uiautomationclient.h>
#include <uiautomationcore.h>

#include <cstdio>
#include <string>

namespace {

DECLARE_HANDLE(HUIANODE);

// UI Automation's client functions and structures as Microsoft publishes them;
// the installed headers' uiautomationcoreapi.h cannot be read by a C++ compiler.
struct UiaCondition {
  int conditionType;  // ConditionType_True = 0
};
struct UiaCacheRequest {
  UiaCondition* viewCondition;
  int scope;  // TreeScope_Element = 1
  PROPERTYID* properties;
  int propertyCount;
  PATTERNID* patterns;
  int patternCount;
  int elementMode;  // AutomationElementMode_Full = 1
};

}  // namespace

extern "C" {
HRESULT WINAPI UiaNodeFromHandle(HWND window, HUIANODE* node);
BOOL WINAPI UiaNodeRelease(HUIANODE node);
HRESULT WINAPI UiaGetPropertyValue(HUIANODE node, PROPERTYID property, VARIANT* value);
HRESULT WINAPI UiaNavigate(HUIANODE node, NavigateDirection direction, UiaCondition* condition,
                           UiaCacheRequest* request, SAFEARRAY** data, BSTR* structure);
HRESULT WINAPI UiaHUiaNodeFromVariant(VARIANT* value, HUIANODE* node);
}

namespace {

std::string Utf8(const wchar_t* text) {
  const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  if (size <= 1) return std::string();
  std::string bytes(static_cast<size_t>(size - 1), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, -1, &bytes[0], size, nullptr, nullptr);
  return bytes;
}

// What stands for a value that could not be read: "?" with the answer and the
// value's type, e.g. "?80004001/0" for a property the client side does not know.
std::string Unread(HRESULT answer, const VARIANT& value) {
  char text[32];
  std::snprintf(text, sizeof text, "?%08lx/%u", static_cast<unsigned long>(answer), static_cast<unsigned>(value.vt));
  return text;
}

std::string StringOf(HUIANODE node, PROPERTYID property) {
  VARIANT value;
  VariantInit(&value);
  const HRESULT answer = UiaGetPropertyValue(node, property, &value);
  std::string text = Unread(answer, value);
  if (SUCCEEDED(answer) && value.vt == VT_BSTR) text = Utf8(value.bstrVal);
  VariantClear(&value);
  return text;
}

std::string FlagOf(HUIANODE node, PROPERTYID property) {
  VARIANT value;
  VariantInit(&value);
  std::string flag = "?";
  if (SUCCEEDED(UiaGetPropertyValue(node, property, &value)) && value.vt == VT_BOOL)
    flag = value.boolVal == VARIANT_TRUE ? "1" : "0";
  VariantClear(&value);
  return flag;
}

std::string TypeOf(HUIANODE node) {
  VARIANT value;
  VariantInit(&value);
  std::string type = "?";
  if (SUCCEEDED(UiaGetPropertyValue(node, UIA_ControlTypePropertyId, &value)) && value.vt == VT_I4) {
    switch (value.lVal) {
      case 50000: type = "button"; break;
      case 50012: type = "progressbar"; break;
      case 50020: type = "text"; break;
      default: type = std::to_string(value.lVal);
    }
  }
  VariantClear(&value);
  return type;
}

std::string BoundsOf(HUIANODE node) {
  VARIANT value;
  VariantInit(&value);
  const HRESULT answer = UiaGetPropertyValue(node, UIA_BoundingRectanglePropertyId, &value);
  std::string bounds = Unread(answer, value);
  if (SUCCEEDED(answer) && value.vt == (VT_ARRAY | VT_R8) && SafeArrayGetDim(value.parray) == 1) {
    double* numbers = nullptr;
    LONG upper = -1;
    SafeArrayGetUBound(value.parray, 1, &upper);
    if (upper == 3 && SUCCEEDED(SafeArrayAccessData(value.parray, reinterpret_cast<void**>(&numbers)))) {
      bounds.clear();
      for (int i = 0; i < 4; ++i) bounds += (i > 0 ? "," : "") + std::to_string(static_cast<long>(numbers[i]));
      SafeArrayUnaccessData(value.parray);
    }
  }
  VariantClear(&value);
  return bounds;
}

// The property's text or number; "-" when the element has none.
std::string OptionalOf(HUIANODE node, PROPERTYID property) {
  VARIANT value;
  VariantInit(&value);
  const HRESULT answer = UiaGetPropertyValue(node, property, &value);
  std::string text = Unread(answer, value);
  if (SUCCEEDED(answer)) {
    if (value.vt == VT_BSTR)
      text = value.bstrVal[0] != L'\0' ? Utf8(value.bstrVal) : "-";
    else if (value.vt == VT_I4)
      text = std::to_string(value.lVal);
    else if (value.vt == VT_EMPTY || value.vt == VT_UNKNOWN)  // VT_UNKNOWN: UI Automation's "not supported"
      text = "-";
  }
  VariantClear(&value);
  return text;
}

std::string RangeValueOf(HUIANODE node, bool isRange) {
  VARIANT value;
  VariantInit(&value);
  const HRESULT answer = UiaGetPropertyValue(node, UIA_RangeValueValuePropertyId, &value);
  std::string number = isRange ? Unread(answer, value) : "-";
  if (SUCCEEDED(answer) && value.vt == VT_R8) number = std::to_string(static_cast<long>(value.dblVal));
  VariantClear(&value);
  return number;
}

// The neighbour in that direction in the raw view, or null.
HUIANODE Navigate(HUIANODE node, NavigateDirection direction) {
  UiaCondition every{0};
  UiaCacheRequest request{&every, 1, nullptr, 0, nullptr, 0, 1};
  SAFEARRAY* data = nullptr;
  BSTR structure = nullptr;
  HUIANODE found = nullptr;
  if (SUCCEEDED(UiaNavigate(node, direction, &every, &request, &data, &structure)) && data != nullptr) {
    VARIANT element;
    VariantInit(&element);
    LONG index[2] = {0, 0};
    if (SUCCEEDED(SafeArrayGetElement(data, index, &element))) UiaHUiaNodeFromVariant(&element, &found);
    SafeArrayDestroy(data);
  }
  SysFreeString(structure);
  return found;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const wchar_t* windowClass = argc > 1 ? argv[1] : L"HT40QUpdaterWindow";
  CoInitializeEx(nullptr, COINIT_MULTITHREADED);
  HWND window = FindWindowW(windowClass, nullptr);
  if (window == nullptr) {
    std::fprintf(stderr, "no window of class %s\n", Utf8(windowClass).c_str());
    return 1;
  }
  HUIANODE root = nullptr;
  const HRESULT fetched = UiaNodeFromHandle(window, &root);
  if (FAILED(fetched) || root == nullptr) {
    std::fprintf(stderr, "the window's element could not be had: 0x%08lx\n", static_cast<unsigned long>(fetched));
    return 1;
  }
  std::printf("window|%s\n", StringOf(root, UIA_NamePropertyId).c_str());
  for (HUIANODE child = Navigate(root, NavigateDirection_FirstChild); child != nullptr;) {
    const std::string type = TypeOf(child);
    std::printf(
        "%s|%s|enabled=%s|focusable=%s|focused=%s|id=%s|bounds=%s|value=%s|description=%s|heading=%s|live=%s\n",
        type.c_str(), StringOf(child, UIA_NamePropertyId).c_str(), FlagOf(child, UIA_IsEnabledPropertyId).c_str(),
        FlagOf(child, UIA_IsKeyboardFocusablePropertyId).c_str(), FlagOf(child, UIA_HasKeyboardFocusPropertyId).c_str(),
        StringOf(child, UIA_AutomationIdPropertyId).c_str(), BoundsOf(child).c_str(),
        RangeValueOf(child, type == "progressbar").c_str(), OptionalOf(child, UIA_FullDescriptionPropertyId).c_str(),
        OptionalOf(child, UIA_HeadingLevelPropertyId).c_str(), OptionalOf(child, UIA_LiveSettingPropertyId).c_str());
    HUIANODE next = Navigate(child, NavigateDirection_NextSibling);
    UiaNodeRelease(child);
    child = next;
  }
  UiaNodeRelease(root);
  std::fflush(stdout);
  return 0;
}
