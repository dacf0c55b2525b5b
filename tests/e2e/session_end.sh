#!/usr/bin/env bash
# A log-off or a shutdown asks every window whether the session may end: the
# updater refuses while a burner writes the device and agrees before and after;
# a session that ends all the same in the middle of a burn is logged.
# Usage: session_end.sh wine PATH_TO_STAGED_EXECUTABLE
set -u
. "$(dirname "$0")/lib.sh"
e2e_setup "$1" "$2" session_end
file="$E2E_FIRMWARE/HT40Q_6201_V1.0.5_20250101.ef"
probe() { wine "$E2E_TOOLS/session_end_probe.exe" "$@" 2>/dev/null | tr -d '\r'; }

plug dongle
printf 'after=burner.go\ntext=Writing done\\r\\n\n' >"$E2E_INSTALL/burnPy.script"
start_program
[ "$(probe query)" = "query: end allowed" ] || fail "before the update: $(probe query)"

start_dongle_update "$file"
for _ in $(seq 1 100); do [ -s "$E2E_INSTALL/burnPy.args" ] && break; sleep 0.1; done
[ -s "$E2E_INSTALL/burnPy.args" ] || fail "the burner was not started"
[ "$(probe end)" = "query: end refused" ] || fail "during the burn: $(probe query)"
wait_for_log "STEP SessionEnding - the session ends while burnPy runs" 10 ||
  fail "a session ending during the burn was not logged: $(log_messages | tail -n 4)"

: >"$E2E_INSTALL/burner.go"
wait_for_page success 60 || fail "the update did not succeed: $(log_messages | tail -n 5)"
[ "$(probe query)" = "query: end allowed" ] || fail "after the burn: $(probe query)"
close_program
echo "session end ($E2E_MODE): passed"
