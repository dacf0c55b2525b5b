#!/usr/bin/env bash
# Builds the Windows zip from the Windows build's ready-to-run folder: one
# folder with the program, our presence library (both signed when a certificate
# is given, see sign.sh), the skin (with the font and its licence), the help and
# the owner's readme. Beside it goes the program's debug information, in a zip
# of its own with the same folder, so that unpacked over the program's folder it
# lies where the program's debug link points. Every entry carries the last
# commit's time (SOURCE_DATE_EPOCH) and the entries are in a fixed order, so
# that one commit gives the same bytes. The readme carries the release facts
# (see ../package-setup.sh for the options).
# Usage: make-zip.sh [--facts=FILE] [--draft] STAGE_DIR OUTPUT_DIR VERSION PROGRAM_DEBUG_FILE
. "$(dirname "$0")/../package-setup.sh"
debug_file=$4

name="HT40QUpdater-$version-windows"
folder="$work/$name"
mkdir -p "$folder/Help" "$work/debug/$name"
cp "$stage/HT40QUpdater.exe" "$stage/CheckPidVid.DLL" "$folder/"
x86_64-w64-mingw32-strip --strip-unneeded "$folder/HT40QUpdater.exe" "$folder/CheckPidVid.DLL"
bash "$here/sign.sh" "$folder/HT40QUpdater.exe" "$folder/CheckPidVid.DLL"
cp "$debug_file" "$work/debug/$name/"
cp "$stage/Help/Help.pdf" "$folder/Help/"
cp -r "$stage/skins" "$folder/skins"
# Windows' own editor wants CRLF line ends.
release_facts_fill <"$here/README.txt.in" | sed -e "s/@VERSION@/$version/" -e 's/$/\r/' >"$folder/README.txt"

# Each zip from a folder of fixed modes and times, its entries in a fixed order.
pack() {
  find "$1" -type d -exec chmod 755 {} +
  find "$1" -type f -exec chmod 644 {} +
  find "$1" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
  rm -f "$2"
  (cd "$1" && find "$name" | sort | zip -q -X -9 -@ "$2")
}
pack "$work" "$out/$name.zip"
pack "$work/debug" "$out/$name-debug.zip"
echo "$out/$name-debug.zip"
echo "$out/$name.zip"
