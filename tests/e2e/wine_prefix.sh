#!/usr/bin/env bash
# Makes PREFIX a Wine prefix that the program can run in on the emulated
# devices: made if it does not exist yet, and given two settings, unless it has
# them already (a copy of a prefix made here has):
# - Windows always has Arial, the font a text falls back to when its own font
#   file cannot be loaded; a fresh Wine prefix has none, so DejaVu Sans stands in.
# - Wine's HID bus driver tries its SDL back end first, which keeps the udev back
#   end, the one that finds hidraw devices and hears of them, from starting.
# The Wine session it starts has ended when it returns, so that the next one
# can start in the device test bed's environment.
# Usage: wine_prefix.sh PREFIX
set -u
export WINEPREFIX=$1 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
grep -qx '"Arial"="DejaVu Sans"' "$WINEPREFIX/user.reg" 2>/dev/null &&
  grep -qx '"Enable SDL"=dword:00000000' "$WINEPREFIX/system.reg" 2>/dev/null && exit 0
wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v Arial /d 'DejaVu Sans' /f >/dev/null 2>&1 &&
  wine reg add 'HKLM\System\CurrentControlSet\Services\winebus' /v 'Enable SDL' /t REG_DWORD /d 0 /f >/dev/null 2>&1 ||
  { echo "wine_prefix.sh: the settings could not be made in $WINEPREFIX" >&2; exit 1; }
wineserver -w
