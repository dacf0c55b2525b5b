#!/usr/bin/env bash
# The Debian package: two builds give the same bytes; lintian --pedantic finds
# nothing but what the package overrides with a reason; the desktop entry and
# the AppStream metainfo pass their validators, and the metainfo lists the
# devices the access rule names; unpacked, its files lie where the desktop and
# Debian's policy want them (data in /usr/share, linked from beside the program;
# the burner's place a link into /usr/local; the font fonts-dejavu-core's, and
# the licence its copyright names there too); its
# maintainer scripts are the project's; its manual page names the log's two
# files and how to delete them; its launcher on the PATH starts the
# program, whose window the desktop ties to its menu entry. The package is
# unpacked rather than installed, so that the test leaves the machine's packages
# alone.
# Usage: deb.sh STAGE_DIR VERSION PACKAGE_DIR [RELEASE_FACTS_OPTION...]
# (PACKAGE_DIR holds the build's package, made by its release_package target
# with the release facts' options given here)
set -u
stage=$(cd "$1" && pwd)
version=$2
packages=$(cd "$3" && pwd)
facts_options=("${@:4}")
root=$(cd "$(dirname "$0")/../.." && pwd)
. "$root/tests/e2e/lib.sh"
e2e_setup linux "$stage/HT40QUpdater" package_deb

package=ht40q-updater
id=com.corvane.HT40QUpdater
make_deb() { bash "$root/packaging/linux/make-deb.sh" "${facts_options[@]}" "$@" | tail -n 1; }

# The build's package, and the same built again from a copy with new file times and another umask.
deb="$packages/${package}_${version}_amd64.deb"
[ -f "$deb" ] || fail "the build made no $(basename "$deb"): $(ls "$packages")"
cp -r "$stage" "$E2E_SCRATCH/stage-copy"
again=$( (umask 077 && make_deb "$E2E_SCRATCH/stage-copy" "$E2E_SCRATCH/second" "$version")) ||
  fail "the package could not be built a second time"
cmp "$deb" "$again" || fail "two builds of the package differ"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "the package's version is $(dpkg-deb -f "$deb" Version)"

# Every tag lintian shows, also the pedantic ones, is a fault unless the package
# overrides it; the hardening tags are only informational, but name build flags
# the distribution expects.
lintian_out=$(lintian --pedantic --display-info --tag-display-limit 0 "$deb" 2>&1)
echo "$lintian_out"
! grep -E '^[EWP]: |^I: [^ ]+ hardening-' <<<"$lintian_out" || fail "lintian reports the tags above"

tree="$E2E_SCRATCH/unpacked"
dpkg-deb -x "$deb" "$tree" || fail "the package could not be unpacked"
lib=usr/lib/$package share=usr/share/$package
for file in usr/lib/$package/HT40QUpdater usr/lib/$package/libCheckPidVid.so $share/Help/Help.pdf \
  $share/skins/skin.ini $share/HT40QUpdater.png usr/lib/udev/rules.d/70-ht40q-updater.rules \
  usr/share/applications/$id.desktop usr/share/metainfo/$id.metainfo.xml usr/share/doc/$package/copyright \
  usr/share/man/man1/$package.1.gz usr/share/lintian/overrides/$package; do
  [ -f "$tree/$file" ] && [ ! -L "$tree/$file" ] || fail "the package holds no file /$file"
done
# The links the package holds and where each points; the program finds them all beside itself.
while read -r link target; do
  [ "$(readlink "$tree/$link")" = "$target" ] || fail "/$link points to '$(readlink "$tree/$link")', not $target"
done <<LINKS
$lib/skins ../../share/$package/skins
$lib/Help ../../share/$package/Help
$lib/HT40QUpdater.png ../../share/$package/HT40QUpdater.png
$lib/burnPy ../../local/lib/$package/burnPy
$share/skins/Fonts/DejaVuSans.ttf ../../../fonts/truetype/dejavu/DejaVuSans.ttf
usr/bin/$package ../lib/$package/HT40QUpdater
LINKS
data=$(find "$tree/usr/lib" -type f \( -name '*.png' -o -name '*.pdf' -o -name '*.ttf' \))
[ -z "$data" ] || fail "pictures, documents or fonts lie below /usr/lib: $data"
[ ! -e "$tree/usr/local" ] || fail "the package holds files below /usr/local"
dpkg-deb -f "$deb" Depends | tr ',' '\n' | grep -qx ' *fonts-dejavu-core' ||
  fail "the package does not depend on fonts-dejavu-core, whose font its skin links"
# A licence the copyright file points to is one the system holds: in this
# package, or in one it depends on.
while read -r named; do
  [ -e "$tree$named" ] && continue
  holder=$(dpkg -S "$named" 2>/dev/null | cut -d: -f1)
  [ -n "$holder" ] && dpkg-deb -f "$deb" Depends | tr ',' '\n' | grep -qx " *$holder" ||
    fail "the copyright file names $named, which neither the package nor one it depends on holds"
done < <(grep -oE '/usr/[^ ]*[^ .,;]' "$tree/usr/share/doc/$package/copyright")
[ "$(dpkg-deb -f "$deb" Suggests)" = pdf-viewer ] || fail "the package does not suggest a PDF viewer for its help"
man --warnings -l "$tree/usr/share/man/man1/$package.1.gz" 2>&1 >/dev/null | grep . && fail "the manual page has warnings"
# Wide enough that no line of the manual page breaks, nor a word in it.
MANWIDTH=1000 man -l "$tree/usr/share/man/man1/$package.1.gz" | col -b |
  bash "$root/tests/package/log_advice.sh" "the manual page" '~/.local/state/LOG/' '$XDG_STATE_HOME/LOG/' ||
  fail "the manual page does not tell the log's files and how to delete them"

cmp -s "$tree/usr/lib/udev/rules.d/70-ht40q-updater.rules" "$root/packaging/linux/70-ht40q-updater.rules" ||
  fail "the package's udev rule is not the project's"
control="$E2E_SCRATCH/control"
dpkg-deb -e "$deb" "$control" || fail "the package's control files could not be read"
for script in preinst postinst postrm; do
  cmp -s "$control/$script" "$root/packaging/linux/$script" || fail "the package's $script is not the project's"
done
desktop="$tree/usr/share/applications/$id.desktop"
desktop-file-validate "$desktop" || fail "desktop-file-validate refuses the desktop entry"
metainfo="$tree/usr/share/metainfo/$id.metainfo.xml"
appstreamcli validate --pedantic --no-net "$metainfo" || fail "appstreamcli refuses the metainfo"
grep -qF "<release version=\"$version\"" "$metainfo" || fail "the metainfo does not name release $version"
# The metainfo's modaliases are the devices of the access rule, in the kernel's spelling.
rule_devices=$(sed -n 's/.*ATTRS{idVendor}=="\([0-9a-f]*\)", ATTRS{idProduct}=="\([0-9a-f]*\)".*/\1 \2/p' \
  "$root/packaging/linux/70-ht40q-updater.rules" | while read -r vendor product; do
  printf 'usb:v%sp%sd*\n' "${vendor^^}" "${product^^}"
done | sort)
listed=$(sed -n 's/ *<modalias>\(.*\)<\/modalias>/\1/p' "$metainfo" | sort)
[ -n "$rule_devices" ] && [ "$listed" = "$rule_devices" ] ||
  fail "the metainfo lists the devices"$'\n'"$listed"$'\n'"the access rule names"$'\n'"$rule_devices"

# The desktop entry starts the launcher on the PATH and shows an icon of the theme.
command=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")
[ -x "$tree/usr/bin/$command" ] || fail "the desktop entry starts '$command', which is not in /usr/bin"
icon=$(sed -n 's/^Icon=//p' "$desktop")
for size in 16 24 32 48 64 128 256; do
  picture="$tree/usr/share/icons/hicolor/${size}x${size}/apps/$icon.png"
  [ "$(identify -format '%wx%h' "$picture" 2>/dev/null)" = "${size}x${size}" ] ||
    fail "no ${size}x${size} icon '$icon' in the hicolor theme"
done

# The launcher starts the packaged program with its own presence library, its
# font link resolving as on a system with fonts-dejavu-core installed.
mkdir -p "$tree/usr/share/fonts/truetype/dejavu"
ln -s /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf "$tree/usr/share/fonts/truetype/dejavu/"
E2E_PROGRAM="$tree/usr/bin/$command"
start_program
# The desktop ties a window to its menu entry by the window's class (X11) or
# application id (Wayland), both the program's name as started.
wm_class=$(sed -n 's/^StartupWMClass=//p' "$desktop")
classes=$(xprop -id "$E2E_WINDOW" WM_CLASS) || fail "the window's class could not be read"
[ -n "$wm_class" ] && grep -qF "\"$wm_class\"" <<<"$classes" ||
  fail "the desktop entry's StartupWMClass '$wm_class' is not the window's $classes"
close_program
echo "package (deb): passed"
