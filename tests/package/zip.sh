#!/usr/bin/env bash
# The Windows zip: two builds give the same bytes; it holds one folder with the
# program, the presence library, the skin with the font's licence, the help and
# the owner's readme, and names no folder of the build; the readme tells what an
# owner needs to know, in Windows' line ends, with the log's two files and
# how to delete them; the program and the library carry
# their version resources, the program its manifest and a debug link to the
# debug information in the zip beside it; and, unpacked into a scratch folder,
# it runs one update to the success page under Wine with the stand-in presence
# library and burner.
# Usage: zip.sh STAGE_DIR VERSION PROGRAM_DEBUG_FILE PACKAGE_DIR [RELEASE_FACTS_OPTION...]
# (PACKAGE_DIR holds the build's zips, made by its release_package target with
# the release facts' options given here)
set -u
stage=$(cd "$1" && pwd)
version=$2
debug_file=$3
packages=$(cd "$4" && pwd)
facts_options=("${@:5}")
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "$stage/.." && pwd)
scratch=$(mktemp -d /tmp/ht40q-zip-XXXXXX)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
make_zip() { bash "$root/packaging/windows/make-zip.sh" "${facts_options[@]}" "$@" | tail -n 1; }

# The build's zips, and the same built again from a copy with new file times and another umask.
folder="HT40QUpdater-$version-windows"
zip="$packages/$folder.zip"
[ -f "$zip" ] && [ -f "$packages/$folder-debug.zip" ] || fail "the build made no $folder.zip and debug zip: $(ls "$packages")"
cp -r "$stage" "$scratch/stage-copy"
mkdir "$scratch/debug-copy" && cp "$debug_file" "$scratch/debug-copy/"
again=$( (umask 077 && make_zip "$scratch/stage-copy" "$scratch/second" "$version" "$scratch/debug-copy/$(basename "$debug_file")")) ||
  fail "the zip could not be built again"
cmp "$zip" "$again" || fail "two builds of the zip differ"
cmp "$packages/$folder-debug.zip" "$scratch/second/$folder-debug.zip" || fail "two builds of the debug zip differ"

unzip -q "$zip" -d "$scratch/unpacked" || fail "the zip could not be unpacked"
[ "$(ls "$scratch/unpacked")" = "$folder" ] || fail "the zip does not hold one folder $folder: $(ls "$scratch/unpacked")"
install="$scratch/unpacked/$folder"
for file in HT40QUpdater.exe CheckPidVid.DLL Help/Help.pdf README.txt skins/skin.ini skins/Fonts/DejaVuSans.ttf \
  skins/Fonts/DejaVuSans-LICENSE.txt; do
  [ -f "$install/$file" ] || fail "the zip holds no $folder/$file"
done
[ ! -e "$install/burnPy.exe" ] || fail "the zip holds a burner"
unzip -q "$packages/$folder-debug.zip" -d "$scratch/debug" || fail "the debug zip could not be unpacked"
# A path of the builder's machine in a shipped file would make another folder
# build other bytes: written out, or made into a symbol name (every character
# but letters and digits an underscore, as dlltool names an import library's).
for place in "$root" "$build"; do
  for form in "$place" "${place//[^A-Za-z0-9]/_}"; do
    leaks=$(grep -rlaF -- "$form" "$scratch/unpacked" "$scratch/debug")
    [ -z "$leaks" ] || fail "these files name the build's folder as $form: $leaks"
  done
done

# The readme: Windows' line ends, and what an owner must know before the first start.
readme="$install/README.txt"
[ "$(grep -c $'\r$' "$readme")" -eq "$(wc -l <"$readme")" ] || fail "not every line of the readme ends in CRLF"
while IFS='|' read -r fact why; do
  grep -qF -- "$fact" <(tr -d '\r' <"$readme" | tr -s '[:space:]' ' ') || fail "the readme does not say \"$fact\" ($why)"
done <<'FACTS'
Extract the whole zip first|that the program is not started from inside the zip
next to HT40QUpdater.exe|where the burner goes
burnPy.exe|the burner's name
64-bit Windows 10 or Windows 11|the systems it runs on
Nothing else needs to be installed|that nothing else is needed
"More info"|how to go past SmartScreen's warning
"Run anyway"|how to go past SmartScreen's warning
come from Corvane|where the burner and the firmware come from
C:\LOG\|where the log lies
Delete this folder|how to remove it
FACTS
tr -d '\r' <"$readme" | bash "$root/tests/package/log_advice.sh" "the readme" 'C:\LOG\' ||
  fail "the readme does not tell the log's files and how to delete them"

# The version resources' strings follow their names, in UTF-16.
check_version_resource() {
  local file=$1 name=$2 resource
  resource=$(strings -el "$install/$file")
  value_of() { grep -A1 -xF "$1" <<<"$resource" | sed -n 2p; }
  for key in ProductVersion FileVersion; do
    [ "$(value_of $key)" = "$version" ] || fail "$file: $key is '$(value_of $key)', not $version"
  done
  [ "$(value_of CompanyName)" = "Corvane" ] || fail "$file: CompanyName is '$(value_of CompanyName)'"
  [ "$(value_of OriginalFilename)" = "$file" ] || fail "$file: OriginalFilename is '$(value_of OriginalFilename)'"
  [ "$(value_of InternalName)" = "$name" ] || fail "$file: InternalName is '$(value_of InternalName)'"
  [ -n "$(value_of ProductName)" ] || fail "$file: the version resource names no product"
  [ -n "$(value_of FileDescription)" ] || fail "$file: the version resource describes nothing"
}
check_version_resource HT40QUpdater.exe HT40QUpdater
check_version_resource CheckPidVid.DLL CheckPidVid
manifest=$(strings "$install/HT40QUpdater.exe")
for part in 'name="Microsoft.Windows.Common-Controls" version="6.0.0.0"' 'level="asInvoker"' \
  'supportedOS Id="{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"'; do
  grep -qF "$part" <<<"$manifest" || fail "the manifest lacks $part"
done

# The debug link: a file name, a zero pad to four bytes, and the file's CRC-32.
x86_64-w64-mingw32-objcopy --dump-section .gnu_debuglink="$scratch/link" "$install/HT40QUpdater.exe" ||
  fail "the program has no debug link"
read -r linked crc <<<"$(python3 -c '
import sys
data = open(sys.argv[1], "rb").read()
name = data[:data.index(b"\0")].decode()
print(name, int.from_bytes(data[-4:], "little"))' "$scratch/link")"
debug="$scratch/debug/$folder/$linked"
[ -f "$debug" ] || fail "the debug link names $linked, which the debug zip does not hold beside the program"
[ "$(python3 -c 'import sys, zlib; print(zlib.crc32(open(sys.argv[1], "rb").read()))' "$debug")" = "$crc" ] ||
  fail "the debug zip's $linked is not the one the program's debug link names"

# One update from the unpacked folder, with the stand-ins of this build's test-tools.
E2E_TOOLS="$build/test-tools" bash "$root/tests/e2e/update.sh" wine "$install/HT40QUpdater.exe" dongle ||
  fail "the unpacked program did not update the dongle"
echo "package (zip): passed"
