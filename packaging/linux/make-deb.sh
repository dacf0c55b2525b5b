#!/usr/bin/env bash
# Builds the Debian package from the Linux build's ready-to-run folder: the
# program with its presence library in /usr/lib/ht40q-updater/, its skin, icon
# and help in /usr/share/ht40q-updater/ (linked from beside the program), the
# launcher ht40q-updater on the PATH with its manual page, the udev access rule,
# the desktop entry, the icons and the AppStream metainfo. Every file's time is
# the last commit's (SOURCE_DATE_EPOCH), so that one commit gives the same bytes.
# The maintainer is the release facts' (see ../package-setup.sh for the options).
# Usage: make-deb.sh [--facts=FILE] [--draft] STAGE_DIR OUTPUT_DIR VERSION
. "$(dirname "$0")/../package-setup.sh"

package=ht40q-updater
id=com.corvane.HT40QUpdater
tree="$work/tree"
lib="$tree/usr/lib/$package"
share="$tree/usr/share/$package"

install -d "$lib" "$share/Help" "$tree/usr/bin" "$tree/usr/lib/udev/rules.d" "$tree/usr/share/applications" \
  "$tree/usr/share/metainfo" "$tree/usr/share/doc/$package" "$tree/usr/share/man/man1" \
  "$tree/usr/share/lintian/overrides" "$tree/DEBIAN"
install -m 755 "$stage/HT40QUpdater" "$lib/"
install -m 644 "$stage/libCheckPidVid.so" "$lib/"
strip --strip-unneeded --remove-section=.comment --remove-section=.note "$lib/HT40QUpdater" "$lib/libCheckPidVid.so"
# The program looks for its icon, skin and help beside itself; they are data, so
# they lie in /usr/share and are linked from there.
install -m 644 "$stage/HT40QUpdater.png" "$share/"
install -m 644 "$stage/Help/Help.pdf" "$share/Help/"
cp -r "$stage/skins" "$share/skins"
find "$share/skins" -type f -exec chmod 644 {} +
for item in HT40QUpdater.png Help skins; do
  ln -s "../../share/$package/$item" "$lib/$item"
done
# The skin's font is the one fonts-dejavu-core installs, which the package
# depends on and whose copyright covers it; a different file would change the
# look, so the package is not built then.
font=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
cmp -s "$share/skins/Fonts/DejaVuSans.ttf" "$font" ||
  { echo "make-deb.sh: the skin's DejaVuSans.ttf is not fonts-dejavu-core's $font" >&2; exit 1; }
rm "$share/skins/Fonts/DejaVuSans.ttf" "$share/skins/Fonts/DejaVuSans-LICENSE.txt"
ln -s "../../..${font#/usr/share}" "$share/skins/Fonts/DejaVuSans.ttf"
# The burner is the owner's, installed below /usr/local; the program finds it beside itself.
ln -s "../../local/lib/$package/burnPy" "$lib/burnPy"
ln -s "../lib/$package/HT40QUpdater" "$tree/usr/bin/$package"

install -m 644 "$here/70-ht40q-updater.rules" "$tree/usr/lib/udev/rules.d/"
install -m 644 "$here/$id.desktop" "$tree/usr/share/applications/"
sed -e "s/@VERSION@/$version/" -e "s/@DATE@/$(date -d "@$SOURCE_DATE_EPOCH" +%F)/" \
  "$here/$id.metainfo.xml.in" >"$tree/usr/share/metainfo/$id.metainfo.xml"
# The icon as the program draws it for each size; 128 pixels is scaled from 256.
icons=("16:0" "24:1" "32:2" "48:3" "64:4" "256:5" "128:5")
for entry in "${icons[@]}"; do
  size=${entry%%:*}
  folder="$tree/usr/share/icons/hicolor/${size}x${size}/apps"
  install -d "$folder"
  convert "$root/resources/HT40QUpdater.ico[${entry#*:}]" -resize "${size}x${size}" -strip \
    -define png:exclude-chunks=date,time "$folder/$id.png"
done

install -m 644 "$here/copyright" "$tree/usr/share/doc/$package/"
install -m 644 "$here/lintian-overrides" "$tree/usr/share/lintian/overrides/$package"
sed -e "s/@VERSION@/$version/" -e "s/@DATE@/$(date -d "@$SOURCE_DATE_EPOCH" +%F)/" "$here/$package.1" |
  gzip -9n >"$tree/usr/share/man/man1/$package.1.gz"
printf '%s (%s) unstable; urgency=medium\n\n  * Release %s.\n\n -- %s  %s\n' "$package" "$version" "$version" \
  "${release_fact[maintainer]}" "$(date -R -d "@$SOURCE_DATE_EPOCH")" | gzip -9n >"$tree/usr/share/doc/$package/changelog.gz"

# The libraries the program and the presence library link, as package dependencies.
mkdir -p "$work/debian"
printf 'Source: %s\n\nPackage: %s\nArchitecture: amd64\n' "$package" "$package" >"$work/debian/control"
depends=$(cd "$work" && dpkg-shlibdeps -O -e"$lib/HT40QUpdater" -e"$lib/libCheckPidVid.so" 2>/dev/null |
  sed -n 's/^shlibs:Depends=//p')
[ -n "$depends" ] || { echo "make-deb.sh: no dependencies found for the program" >&2; exit 1; }
# Kibibytes of the files, counted the same on every file system.
size=$(find "$tree/usr" -type f -printf '%s\n' | awk '{ kib += int(($1 + 1023) / 1024) } END { print kib }')
release_facts_fill <"$here/control.in" |
  sed -e "s/@VERSION@/$version/" -e "s/@SIZE@/$size/" -e "s/@DEPENDS@/$depends/" >"$tree/DEBIAN/control"
install -m 755 "$here/preinst" "$here/postinst" "$here/postrm" "$tree/DEBIAN/"
(cd "$tree" && find usr -type f | sort | xargs md5sum) >"$tree/DEBIAN/md5sums"

find "$tree" -type d -exec chmod 755 {} +
find "$tree" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
dpkg-deb --root-owner-group -Zxz --build "$tree" "$out/${package}_${version}_amd64.deb" >/dev/null
echo "$out/${package}_${version}_amd64.deb"
