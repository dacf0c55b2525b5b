/* The default skin's first page as the floor programs draw it: the window's
   size, the [TEXT] entries with the sizes and colours the program gives them,
   and the places of the logo and of the buttons the page shows. Plain C, so
   that the floor in the least language shares it. */
#ifndef DEFAULT_FIRST_PAGE_H
#define DEFAULT_FIRST_PAGE_H

/* The program's window is one pixel narrower and lower than the background.
   The program puts a button's icon left of the centre by half its caption's
   width and 3 more; the caption of the default skin's minimise and close is one space. */
enum { kWidth = 599, kHeight = 399, kIconShift = -5 };

typedef struct {
  int x, y, w, h;
} Place;

typedef struct {
  Place place;
  int size;
  unsigned rgb;
  const char* text;
} PageText;

static const PageText kTexts[] = {
    {{52, 12, 420, 24}, 16, 0xFFFFFF, "Corvane HT40Q Headset Updater"},
    {{20, 366, 560, 28}, 12, 0x999999, "Copyright 2025 Corvane. All rights reserved."},
    {{32, 66, 540, 36}, 25, 0xFFFFFF, "Welcome!"},
    {{32, 110, 540, 32}, 25, 0xFFFFFF, "1. Plug the dongle into your PC."},
    {{32, 144, 540, 32}, 25, 0xFFFFFF, "2. Switch the headset on."},
    {{32, 178, 540, 32}, 25, 0xFFFFFF, "3. Wait until it is found."},
    {{32, 212, 540, 32}, 25, 0xFFFFFF, "4. Press Next to continue."},
    {{32, 256, 400, 32}, 25, 0xFFFFFF, "Press F1 for help."},
};
static const Place kLogo = {14, 10, 28, 28};
static const Place kMinimize = {516, 8, 32, 32}, kClose = {556, 8, 32, 32}, kNext = {444, 306, 140, 40};
static const PageText kNextCaption = {{444, 306, 140, 40}, 20, 0xAAAAAA, "Next"};

#endif
