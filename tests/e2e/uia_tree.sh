#!/usr/bin/env bash
# What a screen reader finds in the running program under Wine: a test client
# fetches the window's element through UI Automation's client side (WM_GETOBJECT
# with UiaRootObjectId) and walks its children on the main, update and updating
# pages: the texts as drawn, the buttons by caption or purpose with their state
# and place on the screen, and the progress as a value.
# Usage: uia_tree.sh wine PATH_TO_STAGED_EXECUTABLE
set -u
. "$(dirname "$0")/lib.sh"
e2e_setup "$1" "$2" uia_tree

# The tree as the client prints it, one line per element.
read_tree() {
  wine "$E2E_TOOLS/uia_tree_client.exe" >"$E2E_SCRATCH/tree.out" 2>"$E2E_SCRATCH/tree.err" ||
    fail "the client could not read the window: $(cat "$E2E_SCRATCH/tree.err")"
  sed -e 's/\r$//' "$E2E_SCRATCH/tree.out" >"$E2E_SCRATCH/tree"
  mkdir -p "$E2E_ARTIFACTS"
  cp "$E2E_SCRATCH/tree" "$E2E_ARTIFACTS/tree-$1.txt"
}

# The line of the element of that type and name; fails when there is none.
element() {
  grep -m 1 "^$1|$2|" "$E2E_SCRATCH/tree" || fail "no $1 \"$2\" among: $(tr '\n' ' ' <"$E2E_SCRATCH/tree")"
}

# The element's field, e.g. "enabled", "bounds", "value".
field() { tr '|' '\n' <<<"$1" | sed -n "s/^$2=//p"; }

# A control's place on the screen as UI Automation reports it: "left,top,width,height".
screen_rect() {
  local x y w h
  read -r x y w h <<<"$(control_rect "$1")"
  window_origin
  echo "$((E2E_WX + x)),$((E2E_WY + y)),$w,$h"
}

# The element's bounds are the control's place on the screen. Wine's client side
# (8.0) answers "not implemented" (80004001) for every element's bounds and for
# the progress bar's value: there the backend tests, which call the provider
# directly, are the check.
check_bounds() {
  local line=$1 key=$2 bounds
  bounds=$(field "$line" bounds)
  case $bounds in '?80004001/'*) return 0 ;; esac
  [ "$bounds" = "$(screen_rect "$key")" ] || fail "bounds $bounds are not the place on the screen $(screen_rect "$key"): $line"
}

plug dongle
burner slow
start_program
wait_control_state 3 normal 20 || fail "Next was not enabled with the dongle attached"

read_tree main
[ "$(head -n 1 "$E2E_SCRATCH/tree")" = "window|$E2E_TITLE" ] || fail "the window's element: $(head -n 1 "$E2E_SCRATCH/tree")"
for name in Minimize Close Next; do
  line=$(element button "$name")
  [ "$(field "$line" enabled)" = 1 ] && [ "$(field "$line" focusable)" = 1 ] || fail "$name is not an enabled control: $line"
done
check_bounds "$(element button Next)" 3
check_bounds "$(element button Close)" 2
grep -q '^text|[^|?][^|]*|' "$E2E_SCRATCH/tree" || fail "the main page's texts are not read"
grep -q '^button|Update|\|^button|Back|\|^progressbar|' "$E2E_SCRATCH/tree" && fail "a control of another page is read on the main page"
[ "$(grep -c '|focused=1|' "$E2E_SCRATCH/tree")" -le 1 ] || fail "more than one element has the focus"

click_control 3
wait_for_page update 20 || fail "Next did not lead to the update page"
read_tree update
grep -q '^button|Next|' "$E2E_SCRATCH/tree" && fail "Next is still read on the update page"
[ "$(field "$(element button Update)" enabled)" = 0 ] || fail "Update is read as enabled before a file is chosen"
[ "$(field "$(element button Back)" enabled)" = 1 ] || fail "Back is not read as enabled"
[ "$(field "$(element button 'Click here to select update file')" enabled)" = 1 ] || fail "the file button is not read"

choose_file "$E2E_FIRMWARE/HT40Q_6201_V1.0.5_20250101.ef"
wait_control_state 4 normal 20 || fail "Update was not enabled after the file was chosen"
read_tree chosen
[ "$(field "$(element button Update)" enabled)" = 1 ] || fail "Update is not read as enabled after the file was chosen"
grep -q '^button|HT40Q_6201_V1.0.5_20250101.ef|\|^button|[^|]*HT40Q_6201_V1.0.5_20250101.ef|' "$E2E_SCRATCH/tree" ||
  fail "the file button is not read with the chosen file: $(grep '^button' "$E2E_SCRATCH/tree" | tr '\n' ' ')"

click_control 4
wait_for_page updating 20 || fail "Update did not lead to the updating page"
read_tree updating
line=$(element progressbar '[^|]*')
value=$(field "$line" value)
case $value in
  '?80004001/'*) ;;
  *) [[ "$value" =~ ^[0-9]+$ ]] && [ "$value" -le 100 ] || fail "the progress is not read as a value from 0 to 100: $line" ;;
esac
grep -q '^button|Update|\|^button|Back|' "$E2E_SCRATCH/tree" && fail "a control of the update page is read while updating"
check_bounds "$line" 8

echo "uia_tree ($E2E_MODE): passed"
