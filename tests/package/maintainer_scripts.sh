#!/usr/bin/env bash
# The Debian package's maintainer scripts, each run into a scratch root
# (DPKG_ROOT) with a recording udevadm on the PATH that fails as the real one
# does without a udev daemon: udev hears of the rule only where its daemon runs,
# and nothing is printed either way; the burner's folder below /usr/local is
# made at configure and goes at removal only when empty; an upgrade moves a
# burner put beside the program by an earlier release to the new place.
# Usage: maintainer_scripts.sh SCRIPTS_DIR
set -u
scripts=$(cd "$1" && pwd)
scratch=$(mktemp -d /tmp/ht40q-scripts-XXXXXX)
trap 'rm -rf "$scratch"' EXIT
failed=0
mkdir "$scratch/bin"
cat >"$scratch/bin/udevadm" <<'UDEVADM'
#!/bin/sh
echo "$*" >>"$UDEVADM_CALLS"
[ -S "$DPKG_ROOT/run/udev/control" ] && exit 0
echo "Failed to send reload request: No such file or directory" >&2
exit 1
UDEVADM
# The scripts' folder-to-link conversion is dpkg's own helper, which needs dpkg's
# database; deb_install.sh runs it for real.
printf '#!/bin/sh\n' >"$scratch/bin/dpkg-maintscript-helper"
chmod +x "$scratch/bin/udevadm" "$scratch/bin/dpkg-maintscript-helper"
reload="control --reload-rules;trigger --subsystem-match=hidraw --action=change"

# Setups, run in the root before the script.
udev_runs() { mkdir -p run/udev && python3 -c 'import socket, sys; socket.socket(socket.AF_UNIX).bind(sys.argv[1])' run/udev/control; }
burner_placed() { mkdir -p usr/local/lib/ht40q-updater && echo burner >usr/local/lib/ht40q-updater/burnPy; }
old_burner() { mkdir -p usr/lib/ht40q-updater && echo old-burner >usr/lib/ht40q-updater/burnPy; }
# Checks, run in the root after the script.
folder_made() { [ "$(stat -c %a usr/local/lib/ht40q-updater 2>/dev/null)" = 755 ]; }
folder_gone() { [ ! -e usr/local/lib/ht40q-updater ] && [ -d usr/local/lib ]; }
burner_kept() { [ "$(cat usr/local/lib/ht40q-updater/burnPy 2>/dev/null)" = burner ]; }
burner_moved() { [ "$(cat usr/local/lib/ht40q-updater/burnPy 2>/dev/null)" = old-burner ] && [ ! -e usr/lib/ht40q-updater/burnPy ]; }
nothing_made() { [ "$(find . -mindepth 1 | sort | paste -sd' ')" = "./usr ./usr/local ./usr/local/lib" ]; }

# name | setup | script and its arguments | udevadm calls (";" between them) | check
while IFS='|' read -r name setup command calls check; do
  root="$scratch/root-${name// /-}"
  mkdir -p "$root/usr/local/lib"
  (cd "$root" && eval "$setup") || { echo "FAIL: $name: the setup failed" >&2; failed=1; continue; }
  rm -f "$scratch/calls"
  read -r script args <<<"$command"
  output=$(cd / && DPKG_ROOT="$root" UDEVADM_CALLS="$scratch/calls" PATH="$scratch/bin:$PATH" \
    sh "$scripts/$script" $args 2>&1)
  status=$?
  got=$(paste -sd';' "$scratch/calls" 2>/dev/null)
  [ "$status" -eq 0 ] || { echo "FAIL: $name: $command ended with $status: $output" >&2; failed=1; }
  [ -z "$output" ] || { echo "FAIL: $name: $command printed: $output" >&2; failed=1; }
  [ "$got" = "$calls" ] || { echo "FAIL: $name: udevadm was called with '$got', not '$calls'" >&2; failed=1; }
  (cd "$root" && eval "$check") || { echo "FAIL: $name: after $command, $check does not hold" >&2; failed=1; }
done <<CASES
configure where udev runs|udev_runs|postinst configure|$reload|folder_made
configure without a udev daemon|true|postinst configure||folder_made
configure again keeps the burner|burner_placed|postinst configure||burner_kept
remove where udev runs|udev_runs; mkdir usr/local/lib/ht40q-updater|postrm remove|$reload|folder_gone
remove without a udev daemon keeps a burner|burner_placed|postrm remove||burner_kept
purge keeps a burner|burner_placed|postrm purge||burner_kept
purge after the burner was taken|mkdir usr/local/lib/ht40q-updater|postrm purge||folder_gone
upgrade moves an old burner|old_burner|preinst upgrade 1.0.0||burner_moved
install leaves the root alone|true|preinst install||nothing_made
CASES
[ "$failed" -eq 0 ] && echo "maintainer scripts: passed"
exit "$failed"
