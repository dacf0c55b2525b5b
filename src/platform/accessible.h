// What assistive technology (UI Automation on Windows, ATK/AT-SPI on Linux) is
// told about the window. Every control and text is drawn by the core, so the
// core describes them: one node per visible control and per page text, in the
// order a keyboard user meets them. The backend turns the nodes into the
// platform's accessible objects and asks again after each change it is told of.
#pragma once

#include <vector>

#include "platform/geometry.h"
#include "platform/wtext.h"

enum class AccessibleRole { kButton, kProgressBar, kStaticText, kHeading };

struct AccessibleNode {
  // Stable for as long as the control or the text is on the page; the backend
  // keys its accessible objects on it. Never 0, which stands for the window.
  int id = 0;
  AccessibleRole role = AccessibleRole::kStaticText;
  // What the node is for: the skin text as drawn, or the control's purpose.
  WString name;
  // What a control shows besides its purpose (the file button's caption: the
  // chosen file, the prompt or the refusal); empty for the others.
  WString description;
  // Client coordinates.
  Rect bounds;
  bool enabled = true;
  bool focusable = false;
  bool focused = false;
  // Headings only: 1 for a page's heading.
  int level = 0;
  // Progress bars only.
  int value = 0;
  int minimum = 0;
  int maximum = 0;
};

using AccessibleTree = std::vector<AccessibleNode>;

enum class AccessibleChange {
  // The keyboard focus moved to node `id` (0: to no control).
  kFocus,
  // The page changed: nodes came or went, or names, descriptions or states changed.
  kStructure,
  // Node `id`'s value changed (the progress).
  kValue,
};
