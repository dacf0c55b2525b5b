#!/usr/bin/env bash
# Builds the release packages from this clone: the Debian package into
# build/linux/packages/, and the Windows zip with the zip of the program's debug
# information into build/windows/packages/. The Windows program and presence
# library are signed when HT40Q_SIGN_CERT and HT40Q_SIGN_KEY name a certificate
# and its key (see packaging/windows/sign.sh); otherwise the build says that it
# leaves them unsigned.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
for preset in linux windows; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" --target release_package
done
