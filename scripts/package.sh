#!/usr/bin/env bash
# Builds the release packages from this clone: the Debian package into
# build/linux/packages/ and the Windows zip into build/windows/packages/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
for preset in linux windows; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" --target release_package
done
