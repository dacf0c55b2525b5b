#!/usr/bin/env bash
# The machine stays up while the burner writes, as logind sees it: during a
# burn logind lists one block inhibitor of the updater's, and none once the
# burner has ended, well or with an error; without logind the update still runs
# and the log says what was not held. logind is python-dbusmock's, on a system
# bus of the scenario's own.
# Usage: machine_hold.sh linux PATH_TO_STAGED_EXECUTABLE
set -u
. "$(dirname "$0")/lib.sh"
e2e_setup "$1" "$2" machine_hold
file="$E2E_FIRMWARE/HT40Q_6201_V1.0.5_20250101.ef"
everything="shutdown:sleep:idle:handle-suspend-key:handle-hibernate-key:handle-lid-switch"
why="Writing firmware to the dongle. Do not switch off."

# A bus takes no client of another user: it and logind run as the program's
# user (started through the words themselves, so that $! is their process).
system_bus="$E2E_SCRATCH/system_bus_socket"
"${E2E_AS_USER[@]}" dbus-daemon --session --nofork --nopidfile --address="unix:path=$system_bus" >/dev/null 2>&1 &
E2E_BUS_PID=$!
for _ in $(seq 1 100); do [ -S "$system_bus" ] && break; sleep 0.1; done
[ -S "$system_bus" ] || fail "no system bus could be started"
export DBUS_SYSTEM_BUS_ADDRESS="unix:path=$system_bus"
"${E2E_AS_USER[@]}" /usr/bin/python3 -m dbusmock --system --template logind >"$E2E_SCRATCH/logind.out" 2>&1 &
logind=$!

# What logind lists: one "what|who|why|mode" line per inhibitor; fails while logind does not answer.
inhibitors() {
  as_program_user /usr/bin/python3 -c 'import dbus
manager = dbus.Interface(dbus.SystemBus().get_object("org.freedesktop.login1", "/org/freedesktop/login1"),
                         "org.freedesktop.login1.Manager")
for what, who, why, mode, uid, pid in manager.ListInhibitors():
    print("|".join((what, who, why, mode)))'
}
for _ in $(seq 1 100); do inhibitors >/dev/null 2>&1 && break; sleep 0.1; done
inhibitors >/dev/null 2>&1 || fail "the mock logind did not answer: $(cat "$E2E_SCRATCH/logind.out")"

wait_no_inhibitor() {
  for _ in $(seq 1 100); do [ -z "$(inhibitors)" ] && return 0; sleep 0.1; done
  return 1
}

plug dongle
printf 'after=burner.go\ntext=Writing done\\r\\n\n' >"$E2E_INSTALL/burnPy.script"
start_program

# A burn that ends well: held while the burner writes, let go after.
start_dongle_update "$file"
for _ in $(seq 1 100); do [ -n "$(inhibitors)" ] && break; sleep 0.1; done
[ "$(inhibitors)" = "$everything|Corvane HT40Q Updater|$why|block" ] || fail "logind lists during the burn: $(inhibitors)"
: >"$E2E_INSTALL/burner.go"
wait_for_page success 60 || fail "the update did not succeed: $(log_messages | tail -n 5)"
wait_no_inhibitor || fail "an inhibitor is left after the success: $(inhibitors)"
click_control 5
wait_for_page main 20 || fail "Done did not lead to the main page"

# A burn that ends with an error word: let go too.
rm -f "$E2E_INSTALL/burner.go"
printf 'after=burner.go\ntext=Error: no answer\\r\\n\n' >"$E2E_INSTALL/burnPy.script"
start_dongle_update "$file"
for _ in $(seq 1 100); do [ -n "$(inhibitors)" ] && break; sleep 0.1; done
[ -n "$(inhibitors)" ] || fail "nothing was held during the second burn"
: >"$E2E_INSTALL/burner.go"
box=$(wait_for_titled "Corvane HT40Q Updater" 30) || fail "no failure message box appeared"
wait_no_inhibitor || fail "an inhibitor is left after the failure: $(inhibitors)"
xdotool windowactivate "$box" 2>/dev/null || xdotool windowfocus "$box"
sleep 0.3
xdotool key --clearmodifiers Return
wait_for_page main 20 || fail "the main page did not come back after the failure"

# Without logind the update runs all the same, and the log says why nothing was held.
kill "$logind"
wait "$logind" 2>/dev/null
burner ok
wait_control_state 3 normal 20 || fail "Next was not enabled with the dongle attached"
start_dongle_update "$file"
wait_for_page success 60 || fail "the update without logind did not succeed: $(log_messages | tail -n 5)"
log_messages | grep -q '^STEP MachineHold - the machine could not be kept awake during the burn: no logind: ' ||
  fail "the log does not say that nothing was held: $(log_messages | tail -n 6)"
[ "$(log_messages | grep -c '^STEP MachineHold')" -eq 1 ] || fail "hold lines: $(log_messages | grep '^STEP MachineHold')"
close_program
echo "machine hold ($E2E_MODE): passed"
