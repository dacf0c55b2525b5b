#!/usr/bin/env bash
# The Debian package: two builds give the same bytes; lintian finds no error;
# the desktop entry and the AppStream metainfo pass their validators; unpacked,
# its files lie where the desktop looks for them; its install script reloads
# the udev rules and applies them to the HID nodes; its launcher on the PATH
# starts the program. The package is unpacked rather than installed, so that
# the test leaves the machine's packages alone.
# Usage: deb.sh STAGE_DIR VERSION
set -u
stage=$(cd "$1" && pwd)
version=$2
root=$(cd "$(dirname "$0")/../.." && pwd)
. "$root/tests/e2e/lib.sh"
e2e_setup linux "$stage/HT40QUpdater" package_deb

package=ht40q-updater
id=com.corvane.HT40QUpdater
make_deb() { bash "$root/packaging/linux/make-deb.sh" "$@" | tail -n 1; }

# Built twice, the second time from a copy with new file times and another umask.
deb=$(make_deb "$stage" "$E2E_SCRATCH/first" "$version") || fail "the package could not be built"
cp -r "$stage" "$E2E_SCRATCH/stage-copy"
again=$( (umask 077 && make_deb "$E2E_SCRATCH/stage-copy" "$E2E_SCRATCH/second" "$version")) ||
  fail "the package could not be built a second time"
cmp "$deb" "$again" || fail "two builds of the package differ"
[ "$(basename "$deb")" = "${package}_${version}_amd64.deb" ] || fail "the package is named $(basename "$deb")"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "the package's version is $(dpkg-deb -f "$deb" Version)"

lintian_out=$(lintian --tag-display-limit 0 "$deb" 2>&1)
echo "$lintian_out"
! grep -q '^E: ' <<<"$lintian_out" || fail "lintian reports errors"

tree="$E2E_SCRATCH/unpacked"
dpkg-deb -x "$deb" "$tree" || fail "the package could not be unpacked"
for file in usr/lib/$package/HT40QUpdater usr/lib/$package/libCheckPidVid.so usr/lib/$package/Help/Help.pdf \
  usr/lib/$package/skins/skin.ini usr/lib/$package/skins/Fonts/DejaVuSans.ttf \
  usr/lib/udev/rules.d/70-ht40q-updater.rules usr/share/applications/$id.desktop \
  usr/share/metainfo/$id.metainfo.xml usr/share/doc/$package/copyright; do
  [ -f "$tree/$file" ] || fail "the package holds no /$file"
done
cmp -s "$tree/usr/lib/udev/rules.d/70-ht40q-updater.rules" "$root/packaging/linux/70-ht40q-updater.rules" ||
  fail "the package's udev rule is not the project's"
[ ! -e "$tree/usr/lib/$package/burnPy" ] || fail "the package holds a burner"
desktop="$tree/usr/share/applications/$id.desktop"
desktop-file-validate "$desktop" || fail "desktop-file-validate refuses the desktop entry"
appstreamcli validate --no-net "$tree/usr/share/metainfo/$id.metainfo.xml" || fail "appstreamcli refuses the metainfo"
grep -qF "<release version=\"$version\"" "$tree/usr/share/metainfo/$id.metainfo.xml" ||
  fail "the metainfo does not name release $version"

# The desktop entry starts the launcher on the PATH and shows an icon of the theme.
command=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")
[ -x "$tree/usr/bin/$command" ] || fail "the desktop entry starts '$command', which is not in /usr/bin"
icon=$(sed -n 's/^Icon=//p' "$desktop")
for size in 16 24 32 48 64 128 256; do
  picture="$tree/usr/share/icons/hicolor/${size}x${size}/apps/$icon.png"
  [ "$(identify -format '%wx%h' "$picture" 2>/dev/null)" = "${size}x${size}" ] ||
    fail "no ${size}x${size} icon '$icon' in the hicolor theme"
done

# The install script, with a recording udevadm in place of the system's.
control="$E2E_SCRATCH/control"
dpkg-deb -e "$deb" "$control" || fail "the package's control files could not be read"
mkdir -p "$E2E_SCRATCH/bin"
printf '#!/bin/sh\necho "$*" >>"%s"\n' "$E2E_SCRATCH/udevadm.calls" >"$E2E_SCRATCH/bin/udevadm"
chmod +x "$E2E_SCRATCH/bin/udevadm"
PATH="$E2E_SCRATCH/bin:$PATH" sh "$control/postinst" configure || fail "the install script failed"
[ "$(cat "$E2E_SCRATCH/udevadm.calls" 2>/dev/null)" = "control --reload-rules
trigger --subsystem-match=hidraw --action=change" ] ||
  fail "the install script called udevadm with: $(cat "$E2E_SCRATCH/udevadm.calls" 2>/dev/null)"

# The launcher starts the packaged program with its own presence library.
E2E_PROGRAM="$tree/usr/bin/$command"
start_program
close_program
echo "package (deb): passed"
