// Texts drawn as separate lines, joined into what a reader speaks in one go.
#pragma once

#include <vector>

#include "platform/wtext.h"

// Joins the lines in order, leaving out empty ones. A line that does not end a
// sentence ends with a full stop, unless it ends in a colon or the next line
// goes on in lower case ("Do not unplug the dongle" / "or switch the headset
// off."); the whole ends a sentence.
WString JoinForSpeech(const std::vector<WString>& lines);
