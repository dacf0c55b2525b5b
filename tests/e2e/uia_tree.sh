#!/usr/bin/env bash
# What a screen reader finds in the running program under Wine: a test client
# fetches the window's element through UI Automation's client side (WM_GETOBJECT
# with UiaRootObjectId) and walks its children on the main, update and updating
# pages and while the file dialog is open: the window by its drawn title, the
# page's heading and texts as drawn, the buttons by purpose with their caption,
# state, focus and place on the screen, the progress as a named value, and the
# live region that speaks the announcements where the system cannot.
# Usage: uia_tree.sh wine PATH_TO_STAGED_EXECUTABLE
set -u
. "$(dirname "$0")/lib.sh"
e2e_setup "$1" "$2" uia_tree

# The tree as the client prints it, one line per element. A client that has had
# no answer in a minute fails the scenario, naming the page.
# What the client had printed stays with the artifacts, and a second client
# tells whether the window answers by then: a program stuck for good, or a
# client that was.
read_tree() {
  timeout 60 wine "$E2E_TOOLS/uia_tree_client.exe" >"$E2E_SCRATCH/tree.out" 2>"$E2E_SCRATCH/tree.err"
  local status=$?
  if [ "$status" -eq 124 ]; then
    mkdir -p "$E2E_ARTIFACTS"
    cp "$E2E_SCRATCH/tree.out" "$E2E_ARTIFACTS/tree-$1-unanswered.txt"
    cp "$E2E_SCRATCH/tree.err" "$E2E_ARTIFACTS/tree-$1-unanswered.err"
    local second=answered
    timeout 60 wine "$E2E_TOOLS/uia_tree_client.exe" >"$E2E_ARTIFACTS/tree-$1-second.txt" 2>&1 || second="no answer either"
    fail "the UI Automation client had no answer on the $1 page in 60 s (a second client then: $second)"
  fi
  [ "$status" -eq 0 ] || fail "the client could not read the window (status $status): $(cat "$E2E_SCRATCH/tree.err")"
  sed -e 's/\r$//' "$E2E_SCRATCH/tree.out" >"$E2E_SCRATCH/tree"
  mkdir -p "$E2E_ARTIFACTS"
  cp "$E2E_SCRATCH/tree" "$E2E_ARTIFACTS/tree-$1.txt"
}

# The line of the element of that type and name; fails when there is none.
element() {
  grep -m 1 "^$1|$2|" "$E2E_SCRATCH/tree" || fail "no $1 \"$2\" among: $(tr '\n' ' ' <"$E2E_SCRATCH/tree")"
}

# The element's field, e.g. "enabled", "bounds", "value", "description".
field() { tr '|' '\n' <<<"$1" | sed -n "s/^$2=//p"; }

# The core's nodes in the tree's order, without the window and the live region.
nodes() { sed -e '1d' -e '/|id=announcement|/d' "$E2E_SCRATCH/tree"; }

# The one element that has the focus; fails unless exactly one has it.
focused_element() {
  local lines
  lines=$(grep '|focused=1|' "$E2E_SCRATCH/tree")
  [ "$(grep -c . <<<"$lines")" = 1 ] || fail "not one element has the focus on the $1 page: $lines"
  echo "$lines"
}

# Presses keys in the program's window, as an owner who listens to a reader does.
keys() {
  timeout 5 xdotool windowfocus --sync "$E2E_WINDOW" 2>/dev/null || xdotool windowfocus "$E2E_WINDOW"
  sleep 0.2
  local key
  for key in "$@"; do
    xdotool key --clearmodifiers "$key"
    sleep 0.2
  done
}

# Every page reads: the window by its drawn title, the title text first, one
# first-level heading after it, the copyright footer last among the page's nodes,
# and where the system cannot speak announcements itself (Wine), the live region
# after them.
check_page_frame() {
  [ "$(head -n 1 "$E2E_SCRATCH/tree")" = "window|$E2E_DRAWN_TITLE" ] ||
    fail "the window's element on the $1 page: $(head -n 1 "$E2E_SCRATCH/tree")"
  [[ "$(nodes | head -n 1)" == "text|$E2E_DRAWN_TITLE|"* ]] || fail "the title is not read first on the $1 page: $(nodes | head -n 1)"
  local headings
  headings=$(nodes | grep '|heading=80051|')
  [ "$(grep -c . <<<"$headings")" = 1 ] || fail "not one page heading on the $1 page: $(nodes | tr '\n' ' ')"
  [[ "$headings" == text\|* ]] || fail "the heading is not a text: $headings"
  [ "$(nodes | grep -n '|heading=80051|' | cut -d: -f1)" = 2 ] || fail "the heading does not follow the title on the $1 page"
  [[ "$(nodes | tail -n 1)" == text\|* ]] || fail "the page does not end with the footer: $(nodes | tail -n 1)"
  local live
  live=$(grep '|id=announcement|' "$E2E_SCRATCH/tree")
  [ "$(tail -n 1 "$E2E_SCRATCH/tree")" = "$live" ] || fail "the live region is not the last child"
  [ "$(field "$live" live)" = 1 ] || fail "no polite live region speaks the announcements under Wine: $live"
}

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

E2E_DRAWN_TITLE="Corvane HT40Q Headset Updater"

plug dongle
burner slow
start_program
wait_control_state 3 normal 20 || fail "Next was not enabled with the dongle attached"

read_tree main
check_page_frame main
for name in Minimize Close Next; do
  line=$(element button "$name")
  [ "$(field "$line" enabled)" = 1 ] && [ "$(field "$line" focusable)" = 1 ] || fail "$name is not an enabled control: $line"
done
check_bounds "$(element button Next)" 3
check_bounds "$(element button Close)" 2
grep -q '^text|[^|?][^|]*|' "$E2E_SCRATCH/tree" || fail "the main page's texts are not read"
grep -q '^button|Update|\|^button|Back|\|^progressbar|' "$E2E_SCRATCH/tree" && fail "a control of another page is read on the main page"
[[ "$(focused_element main)" == "button|Next|"* ]] || fail "the focus is not on Next, the main page's button"

keys space
wait_for_page update 20 || fail "Next, pressed with Space, did not lead to the update page"
read_tree update
check_page_frame update
grep -q '^button|Next|' "$E2E_SCRATCH/tree" && fail "Next is still read on the update page"
[ "$(field "$(element button Update)" enabled)" = 0 ] || fail "Update is read as enabled before a file is chosen"
[ "$(field "$(element button Back)" enabled)" = 1 ] || fail "Back is not read as enabled"
file_button=$(element button 'Firmware file')
[ "$(field "$file_button" enabled)" = 1 ] || fail "the file button is not read as enabled: $file_button"
[ "$(field "$file_button" description)" = "Click here to select update file" ] ||
  fail "the file button's caption is not its description: $file_button"
[ "$(grep -o '^button|\(Firmware file\|Back\|Update\)|' "$E2E_SCRATCH/tree" | tr -d '\n')" = "button|Firmware file|button|Back|button|Update|" ] ||
  fail "the update page's controls are not read in their tab order: $(grep '^button' "$E2E_SCRATCH/tree" | tr '\n' ' ')"
[[ "$(focused_element update)" == "button|Firmware file|"* ]] ||
  fail "the focus is not on the file button while Update cannot be pressed: $(focused_element update)"

# While the file dialog is open nothing behind it can be pressed or focused.
keys space
wait_for_file_dialog 30 >/dev/null || fail "the file button, pressed with Space, opened no file dialog"
read_tree dialog
grep '^button|' "$E2E_SCRATCH/tree" | grep -v '|enabled=0|focusable=0|focused=0|' &&
  fail "a button behind the file dialog is read as one that can be pressed or focused"
answer_file_dialog "$E2E_FIRMWARE/HT40Q_6201_V1.0.5_20250101.ef"
wait_control_state 4 normal 20 || fail "Update was not enabled after the file was chosen"
read_tree chosen
[ "$(field "$(element button Update)" enabled)" = 1 ] || fail "Update is not read as enabled after the file was chosen"
file_button=$(element button 'Firmware file')
[[ "$(field "$file_button" description)" == *HT40Q_6201_V1.0.5_20250101.ef ]] ||
  fail "the file button is not read with the chosen file: $file_button"
[[ "$(focused_element chosen)" == "button|Firmware file|"* ]] || fail "the focus did not come back to the file button"

click_control 4
wait_for_page updating 20 || fail "Update did not lead to the updating page"
read_tree updating
check_page_frame updating
line=$(element progressbar 'Update progress')
[ "$(field "$line" focusable)" = 0 ] || fail "the progress bar is read as a tab stop: $line"
live=$(grep '|id=announcement|' "$E2E_SCRATCH/tree")
[[ "$(tr '|' '\n' <<<"$live" | sed -n 2p)" == *[![:space:]]* ]] || fail "nothing was announced by the updating page: $live"
value=$(field "$line" value)
case $value in
  '?80004001/'*) ;;
  *) [[ "$value" =~ ^[0-9]+$ ]] && [ "$value" -le 100 ] || fail "the progress is not read as a value from 0 to 100: $line" ;;
esac
grep -q '^button|Update|\|^button|Back|' "$E2E_SCRATCH/tree" && fail "a control of the update page is read while updating"
check_bounds "$line" 8

wait_for_page success 30 || fail "the update did not end on the success page"
read_tree success
check_page_frame success
[[ "$(focused_element success)" == "button|Done|"* ]] || fail "the focus is not on Done, the success page's button"
live=$(grep '|id=announcement|' "$E2E_SCRATCH/tree")
[[ "$live" == *V1.0.5* ]] || fail "the success and the new version were not announced: $live"

# A failed update: while the failure box is open nothing behind it can be
# pressed or focused; once it is closed the main page's buttons can again.
keys space
wait_for_page main 20 || fail "Done, pressed with Space, did not lead to the main page"
burner error
start_dongle_update "$E2E_FIRMWARE/HT40Q_6201_V1.0.5_20250101.ef"
box=$(wait_for_titled "Corvane HT40Q Updater" 30) || fail "no failure message box appeared"
read_tree failure
grep '^button|' "$E2E_SCRATCH/tree" | grep -v '|enabled=0|focusable=0|focused=0|' &&
  fail "a button behind the failure box is read as one that can be pressed or focused"
xdotool windowactivate "$box" 2>/dev/null || xdotool windowfocus "$box"
sleep 0.3
xdotool key --clearmodifiers Return
wait_for_page main 20 || fail "the main page did not come back after the failure"
wait_control_state 3 normal 20 || fail "Next is not enabled with the dongle still attached"
read_tree after-failure
check_page_frame after-failure
[ "$(field "$(element button Next)" enabled)" = 1 ] && [ "$(field "$(element button Next)" focusable)" = 1 ] ||
  fail "Next cannot be pressed once the failure box is closed: $(element button Next)"

echo "uia_tree ($E2E_MODE): passed"
