// Values that live for the whole process and are shared between the dialog, the
// device watch, the update and the skin. Only the UI thread touches them, except
// the burner hand-over, which is the release/acquire pair below.
#pragma once

#include <atomic>

#include "base/update_type.h"
#include "platform/wtext.h"

struct ProcessValues {
  WString moduleDirectory;
  WString skinFontName;
  std::atomic<int> burnerRunning{1};
  WString deviceVersion = u"v0.0.0";
  WString fileVersion = u"v0.0.0";
  UpdateType currentUpdateType = NODEVICE;
};
