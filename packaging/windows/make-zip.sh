#!/usr/bin/env bash
# Builds the Windows zip from the Windows build's ready-to-run folder: one
# folder with the program, our presence library, the skin (with the font and
# its licence), the help and the owner's readme. Every entry carries the last
# commit's time (SOURCE_DATE_EPOCH) and the entries are in a fixed order, so
# that one commit gives the same bytes.
# Usage: make-zip.sh STAGE_DIR OUTPUT_DIR VERSION
. "$(dirname "$0")/../package-setup.sh"

name="HT40QUpdater-$version-windows"
folder="$work/$name"
mkdir -p "$folder/Help"
cp "$stage/HT40QUpdater.exe" "$stage/CheckPidVid.DLL" "$folder/"
x86_64-w64-mingw32-strip --strip-unneeded "$folder/HT40QUpdater.exe" "$folder/CheckPidVid.DLL"
cp "$stage/Help/Help.pdf" "$folder/Help/"
cp -r "$stage/skins" "$folder/skins"
# Windows' own editor wants CRLF line ends.
sed -e "s/@VERSION@/$version/" -e 's/$/\r/' "$here/README.txt.in" >"$folder/README.txt"

find "$folder" -type d -exec chmod 755 {} +
find "$folder" -type f -exec chmod 644 {} +
find "$folder" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
rm -f "$out/$name.zip"
(cd "$work" && find "$name" | sort | zip -q -X -9 -@ "$out/$name.zip")
echo "$out/$name.zip"
