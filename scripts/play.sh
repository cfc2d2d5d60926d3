#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it; arguments go to the game.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${QUILTRA_BUILD_DIR:-$root/build}"
bash "$root/scripts/build.sh" --target quiltra
exec "$build/quiltra" "$@"
