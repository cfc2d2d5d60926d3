#!/usr/bin/env bash
# Configures and builds into build/ (or $QUILTRA_BUILD_DIR). Extra arguments go to cmake --build.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${QUILTRA_BUILD_DIR:-$root/build}"
bash "$root/scripts/setup.sh"
flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
[ "${CI:-}" = "true" ] && flags+=(-DQUILTRA_WERROR=ON)
gen=()
command -v ninja >/dev/null && [ ! -f "$build/Makefile" ] && gen=(-G Ninja)
cmake -S "$root" -B "$build" "${gen[@]}" "${flags[@]}" ${QUILTRA_CMAKE_FLAGS:-} >/dev/null
cmake --build "$build" -j "$(nproc)" "$@"
