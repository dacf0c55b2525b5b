#!/usr/bin/env bash
# Closing the program while the burner runs leaves the burner running as its own
# process: it can still write to its error stream after the program has gone,
# and it finishes (it leaves a marker file only when every write succeeded).
# Usage: close_during_update.sh linux|wine PATH_TO_STAGED_EXECUTABLE
set -u
. "$(dirname "$0")/lib.sh"
e2e_setup "$1" "$2" close_during_update
file="$E2E_FIRMWARE/HT40Q_6201_V1.0.5_20250101.ef"

plug dongle
# The burner writes only once the test says the program has gone.
printf 'after=program.gone\ntext=Writing done\\r\\n\nmarker=burnPy.finished\n' >"$E2E_INSTALL/burnPy.script"
start_program
start_dongle_update "$file"
for _ in $(seq 1 100); do [ -s "$E2E_INSTALL/burnPy.args" ] && break; sleep 0.1; done
[ -s "$E2E_INSTALL/burnPy.args" ] || fail "the burner was not started"

close_program
: >"$E2E_INSTALL/program.gone"
for _ in $(seq 1 300); do [ -f "$E2E_INSTALL/burnPy.finished" ] && break; sleep 0.1; done
[ -f "$E2E_INSTALL/burnPy.finished" ] || fail "the burner could not finish after the program had closed"
echo "close during update ($E2E_MODE): passed"
