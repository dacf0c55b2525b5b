#!/usr/bin/env bash
# F1 opens the help beside the program with the desktop's default application
# for PDF files; F1 with Shift or Ctrl opens nothing. For the run, a recording
# stand-in is made that default application: a desktop entry in the user's data
# folder on Linux (GIO's lookup), a .pdf file association in the prefix's
# classes under Wine (ShellExecute's lookup), whose program is the stand-in
# burner built as a windowed program; both write their arguments beside themselves.
# Usage: help.sh linux|wine PATH_TO_STAGED_EXECUTABLE
set -u
. "$(dirname "$0")/lib.sh"
e2e_setup "$1" "$2" help

# The viewer runs as the program's user and writes beside itself.
viewer="$E2E_SCRATCH/viewer"
owner_dir "$viewer"
if [ "$E2E_MODE" = wine ]; then
  cp "$E2E_TOOLS/viewer/burnPy.exe" "$viewer/"
  record="$viewer/burnPy.args"
  expected="Z:$(tr / '\\' <<<"$E2E_INSTALL/Help/Help.pdf")"
  wine reg add 'HKCR\.pdf' /ve /d HT40QTest.Viewer /f >/dev/null 2>&1
  wine reg add 'HKCR\HT40QTest.Viewer\shell\open\command' /ve \
    /d "\"Z:$(tr / '\\' <<<"$viewer")\\burnPy.exe\" \"%1\"" /f >/dev/null 2>&1
  forget_viewer() { wine reg delete 'HKCR\HT40QTest.Viewer' /f >/dev/null 2>&1
    wine reg delete 'HKCR\.pdf' /f >/dev/null 2>&1; }
else
  record="$viewer/viewer.args"
  expected="$E2E_INSTALL/Help/Help.pdf"
  printf '#!/bin/sh\nprintf "%%s\\n" "$@" >>"%s"\n' "$record" >"$viewer/viewer.sh"
  chmod +x "$viewer/viewer.sh"
  export XDG_DATA_HOME="$E2E_SCRATCH/data" XDG_CONFIG_HOME="$E2E_SCRATCH/config"
  mkdir -p "$XDG_DATA_HOME/applications" "$XDG_CONFIG_HOME"
  printf '[Desktop Entry]\nType=Application\nName=Recording viewer\nExec=%s %%f\nMimeType=application/pdf;\n' \
    "$viewer/viewer.sh" >"$XDG_DATA_HOME/applications/ht40q-test-viewer.desktop"
  printf '[Default Applications]\napplication/pdf=ht40q-test-viewer.desktop\n' >"$XDG_CONFIG_HOME/mimeapps.list"
  forget_viewer() { :; }
fi
# One separator between folders, as the system reads a path.
single_separators() { sed -e 's/\r$//' -e 's|//*|/|g' -e 's|\\\\*|\\|g'; }

start_program
timeout 5 xdotool windowfocus --sync "$E2E_WINDOW" 2>/dev/null || xdotool windowfocus "$E2E_WINDOW"
xdotool key shift+F1 ctrl+F1
sleep 2
[ ! -e "$record" ] || fail "F1 with Shift or Ctrl opened: $(cat "$record")"

xdotool key --clearmodifiers F1
for _ in $(seq 1 200); do
  [ -s "$record" ] && break
  sleep 0.1
done
[ -s "$record" ] || fail "F1 opened nothing with the default application"
opened=$(head -n 1 "$record" | single_separators)
[ "$opened" = "$(single_separators <<<"$expected")" ] || fail "F1 opened '$opened', not '$expected'"
[ -f "$E2E_INSTALL/Help/Help.pdf" ] || fail "no help document in the install"

close_program
forget_viewer
echo "help ($E2E_MODE): passed"
