#!/usr/bin/env bash
# A new player's first session, headless at the default 540 x 960, as the program itself reports
# it through the driver ("process"): launch to the first interactive screen (wall time and frames)
# on a fresh data folder (cold) and again on the same folder (warm), the peak resident memory and
# the main thread's CPU time per frame (median, 99th percentile, longest) over the whole session.
# The session: consent pre-accepted, the first level played by the solver, the packs screen with
# its catalog and a pack's pictures from the loopback content server, scrolled through, the
# settings, achievements and shop popups opened and closed, an achievement banner shown, then the
# next level from the play button, played too. Prints every run and the medians.
#   bench/session.sh [BUILD_DIR] [RUNS] [SHOTS_DIR]
# With SHOTS_DIR, the first run also saves screenshots of the moments that matter for memory
# (popups opening, the banner, the catalog) there.
set -euo pipefail
build="${1:-${QUILTRA_BUILD_DIR:-$(cd "$(dirname "$0")/.." && pwd)/build}}"
runs="${2:-5}"
shots="${3:-}"
game="$build/quiltra"
server="$build/quiltra-content"
for f in "$game" "$server"; do
  [ -x "$f" ] || { echo "no $f: build the targets quiltra and quiltra-content first" >&2; exit 1; }
done
scratch="$(mktemp -d)"
server_pid=""
cleanup() {
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null
  rm -rf "$scratch"
}
trap cleanup EXIT
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

"$server" serve --root "$build/content" --port 0 >"$scratch/server.log" 2>&1 &
server_pid=$!
url=""
for _ in $(seq 100); do
  url=$(sed -n 's/^Serving .* at //p' "$scratch/server.log")
  [ -n "$url" ] && break
  sleep 0.05
done
[ -n "$url" ] || { echo "the content server did not start: $(cat "$scratch/server.log")" >&2; exit 1; }

# The requests of one session. "tap AT N" taps a locator or a window point [x,y] and lets N frames
# run; "fling FROM_Y TO_Y N" is N quick vertical drags down the middle of the screen, each left to
# glide; "shot NAME" lines become screenshots when SHOTS_DIR is given.
session_requests() {
  cat <<'JSON'
{"id":"interactive","cmd":"gameplay","until":"playing","frames":1500}
{"id":"start","cmd":"process"}
{"id":"level1","cmd":"solve"}
{"id":"s","cmd":"step","frames":120}
{"id":"packs","cmd":"ui_goto","state":"LevelsPacksScreenState"}
{"id":"s","cmd":"step","frames":60}
tap //CatalogTab 60
shot catalog
tap [92,400] 60
fling 800 200 2
shot pack
fling 200 800 2
tap //TopPanelPhone/Left/BackButton 30
fling 800 300 1
fling 300 800 1
tap //SettingsButton 6
shot settings_opening
{"id":"s","cmd":"step","frames":30}
tap //SettingsPopup/Panel/Close 30
tap //AchievementsButton 40
shot achievements
tap //AchievementsPopup/Panel/Close 30
tap //ShopTab 40
shot shop
tap //ShopPopup/Panel/Close 30
{"id":"grade","cmd":"achievement_progress","type":1,"value":5}
{"id":"banner","cmd":"wait_for","locator":"//InGameNotificationItemRenderer","state":"active","frames":400}
{"id":"s","cmd":"step","frames":8}
shot banner_opening
{"id":"bannerGone","cmd":"wait_for","locator":"//InGameNotificationItemRenderer","state":"gone","frames":600}
tap //MainTab 20
{"id":"play","cmd":"tap","at":"//PlayPulse/PlayButton"}
{"id":"level2","cmd":"gameplay","until":"playing","frames":900}
{"id":"level2won","cmd":"solve"}
{"id":"s","cmd":"step","frames":60}
{"id":"end","cmd":"process"}
{"id":"quit","cmd":"quit"}
JSON
}
warm_requests() {
  cat <<'JSON'
{"id":"interactive","cmd":"gameplay","until":"playing","frames":1500}
{"id":"start","cmd":"process"}
{"id":"quit","cmd":"quit"}
JSON
}
# The requests as the driver reads them: taps and flings written out, screenshots kept for the first run
# with SHOTS_DIR and left out otherwise.
expand_requests() {
  local a b n
  while IFS= read -r line; do
    case "$line" in
    tap\ *)
      read -r _ a n <<<"$line"
      [[ "$a" == \[* ]] || a="\"$a\""
      printf '{"id":"tap","cmd":"tap","at":%s}\n{"id":"s","cmd":"step","frames":%d}\n' "$a" "$n"
      ;;
    shot\ *)
      [ -n "$1" ] && printf '{"id":"shot","cmd":"screenshot","path":"%s/%s.png"}\n' "$1" "${line#shot }"
      ;;
    fling\ *)
      read -r _ a b n <<<"$line"
      for _ in $(seq "$n"); do
        printf '{"id":"d","cmd":"drag","from":[270,%d],"to":[270,%d],"frames":6}\n' "$a" "$b"
        printf '{"id":"s","cmd":"step","frames":40}\n'
      done
      ;;
    *) printf '%s\n' "$line" ;;
    esac
  done
}

# Runs the game on that data folder and request file; each answer line is prefixed with the
# microseconds since launch at which it arrived.
run_game() {
  local user="$1" requests="$2" out="$3"
  local launch=${EPOCHREALTIME/./}
  "$game" --headless --accept-consent --ads-instant --content-url "$url" --user-data "$user" \
    --driver-script "$requests" 2>"$out.err" |
    while IFS= read -r line; do
      echo "$(( ${EPOCHREALTIME/./} - launch )) $line"
    done >"$out"
  if grep -q '"ok":false' "$out"; then
    echo "a request failed (see below); the figures would not be the session's:" >&2
    grep '"ok":false' "$out" >&2
    return 1
  fi
}
field() { sed -n "s/.*\"$1\":\([0-9.e-]*\).*/\1/p" <<<"$2"; }
answer() { grep "\"id\":\"$1\"" "$2"; }

: >"$scratch/figures"
for i in $(seq "$runs"); do
  rm -rf "$scratch/user"
  dir=""
  [ "$i" = 1 ] && [ -n "$shots" ] && mkdir -p "$shots" && dir="$(cd "$shots" && pwd)"
  session_requests | expand_requests "$dir" >"$scratch/session.jsonl"
  warm_requests >"$scratch/warm.jsonl"
  run_game "$scratch/user" "$scratch/session.jsonl" "$scratch/cold.out"
  run_game "$scratch/user" "$scratch/warm.jsonl" "$scratch/warm.out"
  cold=$(answer start "$scratch/cold.out") warm=$(answer start "$scratch/warm.out")
  end=$(answer end "$scratch/cold.out")
  coldMs=$(( $(answer interactive "$scratch/cold.out" | cut -d' ' -f1) / 1000 ))
  warmMs=$(( $(answer interactive "$scratch/warm.out" | cut -d' ' -f1) / 1000 ))
  coldFrames=$(field frame "$cold") warmFrames=$(field frame "$warm")
  peak=$(field peakRssKb "$end")
  frames=$(field frames "$end") p50=$(field p50 "$end") p99=$(field p99 "$end") max=$(field max "$end")
  startP99=$(field p99 "$cold")
  printf 'run %d: cold start %d ms, %d frames; warm start %d ms, %d frames; peak %.1f MB; ' \
    "$i" "$coldMs" "$coldFrames" "$warmMs" "$warmFrames" "$(awk "BEGIN { print $peak / 1024 }")"
  printf 'frame CPU over %d frames p50 %.2f ms, p99 %.2f ms, max %.1f ms (start-up alone p99 %.2f ms)\n' \
    "$frames" "$p50" "$p99" "$max" "$startP99"
  echo "$coldMs $coldFrames $warmMs $warmFrames $peak $p50 $p99 $max $startP99" >>"$scratch/figures"
done
col() { awk -v c="$1" '{ print $c }' "$scratch/figures" | median; }
printf 'median: cold start %d ms, %d frames; warm start %d ms, %d frames; peak %.1f MB; ' \
  "$(col 1)" "$(col 2)" "$(col 3)" "$(col 4)" "$(awk "BEGIN { print $(col 5) / 1024 }")"
printf 'frame CPU p50 %.2f ms, p99 %.2f ms, max %.1f ms (start-up alone p99 %.2f ms)\n' \
  "$(col 6)" "$(col 7)" "$(col 8)" "$(col 9)"
