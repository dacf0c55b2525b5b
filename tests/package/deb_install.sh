#!/usr/bin/env bash
# The Debian package installed by dpkg into a scratch root (its maintainer
# scripts run there through DPKG_ROOT): over an earlier release that had the
# skin and the help as folders beside the program and the owner's burner put
# there too, the folders become the package's links and the burner moves to
# /usr/local/lib/ht40q-updater/; removal keeps the owner's burner, and once the
# owner has taken it away, purge leaves nothing behind.
# Usage: deb_install.sh VERSION PACKAGE_DIR
# (PACKAGE_DIR holds the build's package, made by its release_package target)
set -u
version=$1
scratch=$(mktemp -d /tmp/ht40q-deb-install-XXXXXX)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
package=ht40q-updater
deb="$2/${package}_${version}_amd64.deb"
[ -f "$deb" ] || fail "the build made no package $deb"

# The earlier release's layout, as far as it matters here.
old="$scratch/old"
mkdir -p "$old/DEBIAN" "$old/usr/lib/$package/skins" "$old/usr/lib/$package/Help"
echo "[MAIN]" >"$old/usr/lib/$package/skins/skin.ini"
echo "%PDF" >"$old/usr/lib/$package/Help/Help.pdf"
printf 'Package: %s\nVersion: 1.0.0\nArchitecture: amd64\nMaintainer: Test <test@example.org>\nDescription: earlier layout\n' \
  "$package" >"$old/DEBIAN/control"
dpkg-deb --root-owner-group --build "$old" "$scratch/old.deb" >/dev/null || fail "the earlier release could not be built"

# A root with dpkg's database and the folders a Debian system has.
system="$scratch/root"
mkdir -p "$system/var/lib/dpkg/info" "$system/var/lib/dpkg/updates" "$system/var/lib/dpkg/triggers" "$system/usr/local/lib"
touch "$system/var/lib/dpkg/status"
run_dpkg() {
  dpkg --root="$system" --force-script-chrootless --force-depends "$@" >"$scratch/dpkg.out" 2>&1 ||
    fail "dpkg $*: $(cat "$scratch/dpkg.out")"
}
lib="$system/usr/lib/$package"

run_dpkg -i "$scratch/old.deb"
echo burner >"$lib/burnPy"
run_dpkg -i "$deb"
for item in skins Help; do
  [ "$(readlink "$lib/$item")" = "../../share/$package/$item" ] || fail "after the upgrade, $item is no link: $(ls -ld "$lib/$item")"
done
[ -f "$lib/skins/skin.ini" ] && [ -f "$lib/Help/Help.pdf" ] || fail "after the upgrade, the skin or the help is not found beside the program"
[ "$(cat "$system/usr/local/lib/$package/burnPy" 2>/dev/null)" = burner ] || fail "the upgrade lost the owner's burner"
[ "$(cat "$lib/burnPy" 2>/dev/null)" = burner ] || fail "the program does not find the burner beside itself after the upgrade"

run_dpkg -r "$package"
[ "$(cat "$system/usr/local/lib/$package/burnPy" 2>/dev/null)" = burner ] || fail "removing the package took the owner's burner"
rm "$system/usr/local/lib/$package/burnPy"
run_dpkg -P "$package"
left=$(cd "$system" && find . -mindepth 1 -not -path './var/lib/dpkg*' | sort | paste -sd' ')
[ "$left" = "./usr ./usr/local ./usr/local/lib ./var ./var/lib" ] || fail "purge left behind: $left"
echo "package (deb install): passed"
