// The values UI Automation providers hand back, built from the core's nodes.
#pragma once

#include "platform/accessible.h"
#include "platform/win32/uia_api.h"

// {UiaAppendRuntimeId, id}: unique within the window, whose own id UI Automation prepends.
SAFEARRAY* RuntimeIdOf(int id);
CONTROLTYPEID ControlTypeOf(AccessibleRole role);
// UI Automation's HeadingLevel1 to HeadingLevel9 for the core's 1 to 9.
int HeadingLevelOf(int level);
void SetBool(VARIANT* value, bool flag);
void SetString(VARIANT* value, const wchar_t* text);
void SetInt(VARIANT* value, int number);
UiaRect ToUiaRect(const Rect& rect);
