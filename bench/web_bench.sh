#!/usr/bin/env bash
# The browser build's figures, after `make web`: the size of a first visit's
# files, raw and gzip-compressed as a static host would serve them; in
# headless Chromium the time from opening the page to the first title frame
# and the time between the game loop's waits in a round (an upper bound of a
# frame: it holds the presenter's pacing); beside it the native busiest play
# frame of build/bench/bench_world.
#
#   bench/web_bench.sh [SITE]      SITE defaults to build-web
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
SITE=${1:-$ROOT/build-web}
[ -f "$SITE/index.html" ] || { echo "web_bench: no page in $SITE (make web builds it)" >&2; exit 1; }
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

echo "First visit (the files the page loads):"
raw=0
packed=0
for f in index.html shooter-page.css shooter-page.js shooter.js shooter.wasm shooter.zip; do
  r=$(stat -c %s "$SITE/$f")
  g=$(gzip -9 -c "$SITE/$f" | wc -c)
  printf '  %-18s %9d bytes  %9d gzip\n' "$f" "$r" "$g"
  raw=$((raw + r))
  packed=$((packed + g))
done
printf '  %-18s %9d bytes  %9d gzip (%.2f MB)\n' total "$raw" "$packed" "$(echo "$packed / 1048576" | bc -l)"

python3 "$ROOT/tests/e2e/web_play.py" "$SITE" "$WORK/shots" --title-picture "$ROOT/build/gallery/screens/title.jpg" \
  --bench "$WORK/bench.json" >"$WORK/play.log" 2>&1 || { cat "$WORK/play.log" >&2; exit 1; }
python3 - "$WORK/bench.json" <<'PY'
import json, sys
b = json.load(open(sys.argv[1]))
print("Headless Chromium:")
print("  opening the page to the first title frame: %.2f s (%d ms by the page's own clock)"
      % (b["title_seconds"], b["title_ms_in_page"]))
print("  time between the game loop's waits in the round played (frames with the shots' clicks, the"
      " presenter's pacing to the refresh and whatever the browser did then): longest %.2f ms, mean %.2f ms"
      % (b["busiest_frame_us"] / 1000.0, b["mean_frame_us"] / 1000.0))
PY
if [ -x "$ROOT/build/bench/bench_world" ]; then
  echo "Native (build/bench/bench_world):"
  "$ROOT/build/bench/bench_world" --benchmark_filter=BM_PlayFrameBusiest 2>/dev/null |
    awk '/BM_PlayFrameBusiest/ { print "  busiest play frame (drawing the busiest scene): " $2 " " $3 }'
else
  echo "Native: build/bench/bench_world is not built (cmake --build build --target bench_world)"
fi
