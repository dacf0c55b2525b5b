#!/bin/sh
# Runs a Windows test program under Wine. Some tests create real windows, which
# Wine cannot do without an X display: without one, the program gets its own Xvfb.
if [ -n "${DISPLAY:-}" ]; then exec wine "$@"; fi
exec xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" wine "$@"
