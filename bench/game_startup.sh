#!/usr/bin/env bash
# Start-up of the game as a player starts it, on a fresh writable data folder (consent
# pre-accepted): frames and CPU time from launch to the first screen being shown, and the peak
# resident memory then, as the program itself reports them through the driver ("process").
# Headless, then in a window under Xvfb (when xvfb-run is there), with the window's own cost
# alone beside it: the splash view shown for as many frames, without the game behind it.
#   bench/game_startup.sh [BUILD_DIR] [RUNS]
set -euo pipefail
build="${1:-${QUILTRA_BUILD_DIR:-$(cd "$(dirname "$0")/.." && pwd)/build}}"
runs="${2:-7}"
game="$build/quiltra"
[ -x "$game" ] || { echo "no $game: build the target quiltra first" >&2; exit 1; }
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
cat >"$scratch/start.jsonl" <<'JSON'
{"id":1,"cmd":"wait_for","locator":"//GameplayScreenState","state":"active","frames":1200}
{"id":2,"cmd":"process"}
{"id":3,"cmd":"quit"}
JSON
cat >"$scratch/splash.jsonl" <<'JSON'
{"id":1,"cmd":"step","frames":37}
{"id":2,"cmd":"process"}
{"id":3,"cmd":"quit"}
JSON

# One kind of run, RUNS times: prints each run and the medians.
measure() {
  local label="$1"; shift
  : >"$scratch/cpu" && : >"$scratch/frames" && : >"$scratch/rss"
  for i in $(seq "$runs"); do
    rm -rf "$scratch/user"
    local answer
    answer=$("$@" --user-data "$scratch/user" 2>/dev/null | grep '"id":2')
    local cpu frame rss
    cpu=$(sed -n 's/.*"cpuSeconds":\([0-9.e-]*\).*/\1/p' <<<"$answer")
    frame=$(sed -n 's/.*"frame":\([0-9]*\).*/\1/p' <<<"$answer")
    rss=$(sed -n 's/.*"peakRssKb":\([0-9]*\).*/\1/p' <<<"$answer")
    [ -n "$cpu" ] || { echo "$label: run $i gave no answer" >&2; return 1; }
    awk "BEGIN { printf \"%s run %d: frame %d, %.1f ms CPU, peak %.1f MB\n\", \"$label\", $i, $frame, $cpu * 1000, $rss / 1024 }"
    echo "$cpu" >>"$scratch/cpu" && echo "$frame" >>"$scratch/frames" && echo "$rss" >>"$scratch/rss"
  done
  awk "BEGIN { printf \"%s median: frame %d, %.1f ms CPU, peak %.1f MB\n\", \"$label\", $(median <"$scratch/frames"), $(median <"$scratch/cpu") * 1000, $(median <"$scratch/rss") / 1024 }"
}

measure headless "$game" --headless --accept-consent --driver-script "$scratch/start.jsonl"
if command -v xvfb-run >/dev/null; then
  xvfb=(xvfb-run -a -s '-screen 0 1280x1024x24')
  measure window "${xvfb[@]}" "$game" --accept-consent --driver-script "$scratch/start.jsonl"
  measure window-splash-alone "${xvfb[@]}" "$game" --template UI/SplashView --driver-script "$scratch/splash.jsonl"
fi
