#!/bin/sh
# Runs a Windows test program under Wine. Some tests create real windows, which
# Wine cannot do without an X display: without one, the program gets its own Xvfb.
# The test's output goes through a file: Wine processes that a test starts and
# that outlive it (a desktop of another density) would otherwise hold CTest's
# output open, and CTest would wait for them until the test's time ran out.
output=$(mktemp)
trap 'rm -f "$output"' EXIT
if [ -n "${DISPLAY:-}" ]; then
  wine "$@" >"$output" 2>&1
else
  xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" wine "$@" >"$output" 2>&1
fi
status=$?
cat "$output"
exit $status
