// The default skin's first page as both floor programs draw it: the window's
// size, the [TEXT] entries with the sizes and colours the program gives them,
// and the places of the logo and of the buttons the page shows.
#pragma once

namespace first_page {

// The program's window is one pixel narrower and lower than the background.
constexpr int kWidth = 599, kHeight = 399;

struct Place {
  int x, y, w, h;
};

struct PageText {
  Place place;
  int size;
  unsigned rgb;
  const char* text;
};

const PageText kTexts[] = {
    {{52, 12, 420, 24}, 16, 0xFFFFFF, "Corvane HT40Q Headset Updater"},
    {{20, 366, 560, 28}, 12, 0x999999, "Copyright 2025 Corvane. All rights reserved."},
    {{32, 66, 540, 36}, 25, 0xFFFFFF, "Welcome!"},
    {{32, 110, 540, 32}, 25, 0xFFFFFF, "1. Plug the dongle into your PC."},
    {{32, 144, 540, 32}, 25, 0xFFFFFF, "2. Switch the headset on."},
    {{32, 178, 540, 32}, 25, 0xFFFFFF, "3. Wait until it is found."},
    {{32, 212, 540, 32}, 25, 0xFFFFFF, "4. Press Next to continue."},
    {{32, 256, 400, 32}, 25, 0xFFFFFF, "Press F1 for help."},
};
constexpr Place kLogo{14, 10, 28, 28};
constexpr Place kMinimize{516, 8, 32, 32}, kClose{556, 8, 32, 32}, kNext{444, 306, 140, 40};
// The program puts a button's icon left of the centre by half its caption's
// width and 3 more; the caption of the default skin's minimise and close is one space.
constexpr int kIconShift = -5;
const PageText kNextCaption{kNext, 20, 0xAAAAAA, "Next"};

}  // namespace first_page
