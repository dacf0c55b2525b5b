#!/usr/bin/env bash
# What a blind owner hears: the real Orca, in a session of its own, follows a
# whole dongle update done by keyboard alone on an emulated dongle, a failed
# one while another program has the focus, the dongle unplugged and the headset
# plugged; Orca's debug log records a "SPEECH OUTPUT" line for everything it says.
# The checks hold the texts that matter (page headings, the device, the
# progress, the result), not Orca's own wording around them, except where the
# wording tells who spoke: "notification" for what the program announces.
# Usage: spoken.sh linux PATH_TO_STAGED_EXECUTABLE
set -u
E2E_OWN_PROCESSES=1
. "$(dirname "$0")/lib.sh"
e2e_setup "$1" "$2" spoken
# Orca's settings and speech stay in the scratch folder; speech goes nowhere.
# Set before the session bus starts: the accessibility bus it starts for Orca
# keeps its socket under this home and runtime folder, apart from other runs'.
export HOME="$E2E_HOME" SPEECHD_ADDRESS="unix_socket:$E2E_SCRATCH/no-speech-dispatcher"
# Orca runs as the program's user, on that user's session bus.
start_session_bus
spoken_log="$E2E_SCRATCH/orca.debug"
# Orca writes its debug output line by line only to a terminal: it runs on one
# that `script` keeps, flushing each line to the log as it comes.
"${E2E_AS_USER[@]}" script -qfc "orca --replace --debug-file=/dev/stdout" "$spoken_log" >/dev/null 2>&1 </dev/null &
orca=$!
# What Orca said stays beside the scenario's other artifacts.
trap 'kill $orca 2>/dev/null; mkdir -p "$E2E_ARTIFACTS" && cp "$spoken_log" "$E2E_ARTIFACTS/"; e2e_teardown' EXIT
for _ in $(seq 1 100); do grep -q "SPEECH OUTPUT" "$spoken_log" 2>/dev/null && break; sleep 0.1; done

# What Orca has said since the mark, one utterance a line.
mark=0
set_mark() { mark=$(grep -c "SPEECH OUTPUT" "$spoken_log"); }
# An utterance of several lines counts by its first.
spoken() { grep -o "SPEECH OUTPUT: '[^']*" "$spoken_log" | tail -n +$((mark + 1)) | sed -e "s/^SPEECH OUTPUT: '//"; }
# Waits (up to a minute: Orca is slow on a busy machine) until Orca has said
# each given text, in any utterance since the mark.
heard() {
  local text
  for _ in $(seq 1 600); do
    local all=1
    for text in "$@"; do spoken | grep -qF -- "$text" || all=0; done
    [ $all = 1 ] && return 0
    sleep 0.1
  done
  echo "heard since the mark:" >&2
  spoken >&2
  return 1
}
key() { xdotool key --clearmodifiers "$@"; }
E2E_TYPE_DELAY=40

# Orca speaks a progress bar's value by itself as "N percent."; the program's
# own announcements ("notification N%") are the progress's one voice.
no_percent_of_orca() { ! spoken | grep -E "^[0-9]+ percent"; }
# Each tenth at most once.
no_tenth_twice() { ! spoken | grep -E "^notification [0-9]+%" | sort | uniq -d | grep .; }

burner slow
plug dongle
start_program
timeout 5 xdotool windowfocus --sync "$E2E_WINDOW" 2>/dev/null || xdotool windowfocus "$E2E_WINDOW"
wait_control_state 3 normal 20 || fail "Next was not enabled with the dongle attached"
heard "Next" || fail "Orca did not speak the focused Next button"
# The start page is heard as every later page is, and the drawing surface is not.
heard "notification Welcome!" || fail "the start page was not spoken"
spoken | grep -qx "panel." && fail "Orca spoke the drawing surface at start: $(spoken | tr '\n' '|')"

set_mark
key space
wait_for_page update 20 || fail "Space on Next did not lead to the update page"
heard "USB Dongle" "Connected" "Installed firmware:" "v1.0.5.2" || fail "the update page was not spoken"
heard "Firmware file" || fail "the focused file button was not spoken"

set_mark
key space
answer_file_dialog "$E2E_FIRMWARE/HT40Q_6201_V1.0.5_20250101.ef"
# Back on the window, Orca follows the file button, not the drawing surface.
heard "Firmware file" || fail "the file button was not spoken after the file dialog"
spoken | sed -n '/Headset Updater frame/,$p' | grep -q "panel" &&
  fail "Orca spoke the drawing surface after the file dialog: $(spoken | tr '\n' '|')"

set_mark
key Tab Tab
heard "Update" || fail "Tab did not reach Update"
set_mark
key space
wait_for_page updating 20 || fail "Space on Update did not lead to the updating page"
heard "Updating..." "Do not unplug the dongle" || fail "the updating page was not spoken"
# Tenths that come faster than they can be said are left out: which are heard
# depends on the pace, but the first is.
heard "notification 10%" || fail "the progress was not spoken"

set_mark
wait_control_state 5 normal 60 || fail "the update did not end with the Done button"
heard "Complete" "The new firmware is installed." "Installed firmware: V1.0.5." || fail "the result was not spoken"
heard "Done" || fail "the focused Done button was not spoken"
no_percent_of_orca && no_tenth_twice || fail "the progress was spoken twice: $(spoken | tr '\n' '|')"

set_mark
key space
wait_for_page main 20 || fail "Space on Done did not lead to the main page"
heard "Welcome!" || fail "the main page was not spoken after Done"
heard "USB Dongle" "Connected" || fail "the dongle found again was not spoken"

# A failed update while the owner works in another program: the failure is
# heard there, as the progress was; the box read with its title; no stale
# percentage with it; after it the main page.
burner error 12
wait_control_state 3 normal 20 || fail "Next was not enabled again"
key space
wait_for_page update 20 || fail "the update page did not come back"
key space
answer_file_dialog "$E2E_FIRMWARE/HT40Q_6201_V1.0.5_20250101.ef"
key Tab Tab
as_program_user /usr/bin/python3 -c '
import gi
gi.require_version("Gtk", "3.0")
from gi.repository import Gtk
window = Gtk.Window(title="Notes")
window.add(Gtk.Entry())
window.connect("destroy", Gtk.main_quit)
window.show_all()
Gtk.main()' >/dev/null 2>&1 &
other=$!
notes=$(wait_for_titled Notes 20) || fail "the other program's window did not open"
set_mark
key space
heard "Updating..." || fail "the updating page was not spoken"
set_mark
xdotool windowactivate --sync "$notes" 2>/dev/null || xdotool windowfocus "$notes"
heard "Notes" || fail "Orca did not follow the focus to the other program"
set_mark
heard "notification Update Fail" "The burner reported an error." ||
  fail "the failure was not spoken while another program had the focus"
box=$(wait_for_titled "Corvane HT40Q Updater" 20) || fail "no failure box"
set_mark
xdotool windowactivate --sync "$box" 2>/dev/null || xdotool windowfocus "$box"
heard "alert Corvane HT40Q Updater" "OK" || fail "the failure box was not read with its title"
no_percent_of_orca || fail "a percentage was spoken with the failure box: $(spoken | tr '\n' '|')"
set_mark
key Return
heard "Welcome!" || fail "the main page was not spoken after the failure box"
kill "$other" 2>/dev/null
timeout 5 xdotool windowfocus --sync "$E2E_WINDOW" 2>/dev/null || xdotool windowfocus "$E2E_WINDOW"
wait_control_state 3 normal 20 || fail "Next was not enabled after the failure"
heard "Next" || fail "the focused Next button was not spoken after the failure"

# The dongle unplugged disables Next; the focus moves to a control that is read.
set_mark
plug none
heard "USB Dongle" "Not found" || fail "the lost dongle was not spoken"
heard "Minimize" || fail "the focus did not move on from the disabled Next"

# The headset is told with the version it reports.
set_mark
plug headset
heard "Headset" "Connected" "v2.0.9.3" || fail "the headset found was not spoken"

close_program
echo "spoken ($E2E_MODE): passed"
