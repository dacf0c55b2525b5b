#!/usr/bin/env bash
# The Windows zip: two builds give the same bytes; it holds one folder with the
# program, the presence library, the skin with the font's licence, the help and
# the owner's readme; the program carries its version resource and manifest;
# and, unpacked into a scratch folder, it runs one update to the success page
# under Wine with the stand-in presence library and burner.
# Usage: zip.sh STAGE_DIR VERSION
set -u
stage=$(cd "$1" && pwd)
version=$2
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "$stage/.." && pwd)
scratch=$(mktemp -d /tmp/ht40q-zip-XXXXXX)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
make_zip() { bash "$root/packaging/windows/make-zip.sh" "$@" | tail -n 1; }

# Built twice, the second time from a copy with new file times and another umask.
zip=$(make_zip "$stage" "$scratch/first" "$version") || fail "the zip could not be built"
cp -r "$stage" "$scratch/stage-copy"
again=$( (umask 077 && make_zip "$scratch/stage-copy" "$scratch/second" "$version")) || fail "the zip could not be built again"
cmp "$zip" "$again" || fail "two builds of the zip differ"

folder="HT40QUpdater-$version-windows"
[ "$(basename "$zip")" = "$folder.zip" ] || fail "the zip is named $(basename "$zip")"
unzip -q "$zip" -d "$scratch/unpacked" || fail "the zip could not be unpacked"
[ "$(ls "$scratch/unpacked")" = "$folder" ] || fail "the zip does not hold one folder $folder: $(ls "$scratch/unpacked")"
install="$scratch/unpacked/$folder"
for file in HT40QUpdater.exe CheckPidVid.DLL Help/Help.pdf README.txt skins/skin.ini skins/Fonts/DejaVuSans.ttf \
  skins/Fonts/DejaVuSans-LICENSE.txt; do
  [ -f "$install/$file" ] || fail "the zip holds no $folder/$file"
done
[ ! -e "$install/burnPy.exe" ] || fail "the zip holds a burner"
grep -qF "burnPy.exe" "$install/README.txt" && grep -qF 'C:\LOG\' "$install/README.txt" ||
  fail "the readme does not say where the burner goes and where the log lies"

# The version resource's strings follow their names, in UTF-16.
resource=$(strings -el "$install/HT40QUpdater.exe")
value_of() { grep -A1 -xF "$1" <<<"$resource" | sed -n 2p; }
[ "$(value_of ProductVersion)" = "$version" ] || fail "ProductVersion is '$(value_of ProductVersion)', not $version"
[ "$(value_of FileVersion)" = "$version" ] || fail "FileVersion is '$(value_of FileVersion)', not $version"
[ "$(value_of CompanyName)" = "Corvane" ] || fail "CompanyName is '$(value_of CompanyName)'"
[ -n "$(value_of ProductName)" ] || fail "the version resource names no product"
manifest=$(strings "$install/HT40QUpdater.exe")
for part in 'name="Microsoft.Windows.Common-Controls" version="6.0.0.0"' 'level="asInvoker"' \
  'supportedOS Id="{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"'; do
  grep -qF "$part" <<<"$manifest" || fail "the manifest lacks $part"
done

# One update from the unpacked folder, with the stand-ins of this build's test-tools.
E2E_TOOLS="$build/test-tools" bash "$root/tests/e2e/update.sh" wine "$install/HT40QUpdater.exe" dongle ||
  fail "the unpacked program did not update the dongle"
echo "package (zip): passed"
