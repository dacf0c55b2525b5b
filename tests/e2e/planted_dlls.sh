#!/usr/bin/env bash
# Libraries named like system libraries beside the program (an unpacked zip in a
# downloads folder is such a place) are never loaded: the program starts, finds
# the dongle and reads its version with the system's own libraries, and none of
# the planted ones leaves its mark.
# Usage: planted_dlls.sh wine PATH_TO_STAGED_EXECUTABLE
set -u
. "$(dirname "$0")/lib.sh"
e2e_setup "$1" "$2" planted_dlls

for name in hid setupapi gdiplus msimg32 comdlg32 shell32 uiautomationcore version uxtheme dwmapi; do
  cp "$E2E_TOOLS/planted.dll" "$E2E_INSTALL/$name.dll"
done
plug dongle
start_program
# The device poll has used the system's device and HID libraries once Next is enabled.
wait_control_state 3 normal 20 || fail "Next was not enabled with the dongle attached: $(control_state 3)"
marks=$(cd "$E2E_INSTALL" && ls -- *.loaded 2>/dev/null)
[ -z "$marks" ] || fail "planted libraries were loaded: $marks"
close_program
echo "planted DLLs ($E2E_MODE): passed"
