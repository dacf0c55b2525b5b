#!/usr/bin/env bash
# Builds the Linux program and starts it from its ready-to-run folder.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset linux >/dev/null
cmake --build --preset linux --target HT40QUpdater
exec build/linux/stage/HT40QUpdater
