#pragma once

#include "platform/wtext.h"

// The lock's name, the main window's caption and the log file's base name.
inline const WString kFixedName = u"Corvane HT40Q Xbox Headset Updater_Config";
// The caption of every message box the program shows.
inline const WString kMessageCaption = u"Corvane HT40Q Updater";
