#!/bin/bash
# Regenerates the default skin in skins/ and the program icon in resources/:
# builds the generator, draws the
# pictures, writes skin.ini and copies the font with its licence.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
cmake --preset linux >/dev/null
cmake --build "$root/build/linux" --target skin_generator >/dev/null
mkdir -p "$root/skins/Fonts" "$root/resources"
"$root/build/linux/skin_generator" "$root/skins" "$root/resources"
cp /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf "$root/skins/Fonts/DejaVuSans.ttf"
cp /usr/share/doc/fonts-dejavu-core/copyright "$root/skins/Fonts/DejaVuSans-LICENSE.txt"
