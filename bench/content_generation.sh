#!/usr/bin/env bash
# Times a full run of the content generator on two cores, as CI machines have: every picture,
# layout, mask, document, string table and sound, written to a scratch folder.
#   bench/content_generation.sh [BUILD_DIR] [RUNS]
set -euo pipefail
build="${1:-${QUILTRA_BUILD_DIR:-$(cd "$(dirname "$0")/.." && pwd)/build}}"
runs="${2:-3}"
gen="$build/tools/quiltra-gen"
[ -x "$gen" ] || { echo "no $gen: build the target quiltra-gen first" >&2; exit 1; }
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
for i in $(seq "$runs"); do
  start=$(date +%s.%N)
  taskset -c 0,1 "$gen" --data "$scratch/data" --content "$scratch/content" --jobs 2
  end=$(date +%s.%N)
  echo "run $i: $(awk "BEGIN { print $end - $start }") s"
done
echo "generated: $(du -sh "$scratch" | cut -f1)"
