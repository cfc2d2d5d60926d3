#!/usr/bin/env bash
# Start-up of the development entry, headless, on the largest layout: the CPU time from launch to
# the first drawn frame (the program prints it) and, for a whole autoplayed game, the peak
# resident memory (from /usr/bin/time -v). Prints every run and the medians.
#   bench/startup.sh [BUILD_DIR] [RUNS]
set -euo pipefail
build="${1:-${QUILTRA_BUILD_DIR:-$(cd "$(dirname "$0")/.." && pwd)/build}}"
runs="${2:-7}"
game="$build/quiltra"
picture="$build/content/sort/sort1_960.jpg"
[ -x "$game" ] || { echo "no $game: build the target quiltra first" >&2; exit 1; }
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
megabytes() { awk "BEGIN { printf \"%.1f\", $1 / 1024 }"; }
: >"$scratch/first" && : >"$scratch/peak"
for i in $(seq "$runs"); do
  rm -rf "$scratch/user"
  /usr/bin/time -v "$game" --headless --field rectv77 --autoplay --picture "$picture" \
    --user-data "$scratch/user" >/dev/null 2>"$scratch/err" || { cat "$scratch/err" >&2; exit 1; }
  first=$(sed -n 's/^quiltra: first frame drawn after \([0-9.]*\) ms of CPU time$/\1/p' "$scratch/err")
  peak=$(sed -n 's/^\s*Maximum resident set size (kbytes): //p' "$scratch/err")
  echo "run $i: first frame after $first ms of CPU, peak resident $(megabytes "$peak") MB"
  echo "$first" >>"$scratch/first" && echo "$peak" >>"$scratch/peak"
done
echo "median: first frame after $(median <"$scratch/first") ms of CPU," \
  "peak resident $(megabytes "$(median <"$scratch/peak")") MB"
