#!/usr/bin/env bash
# The browser build's figures, after `make web`: the size of a first visit's
# files, raw and gzip-compressed as a static host would serve them; in
# headless Chromium the time from opening the page to the first title frame
# and the time between the game loop's waits in a round; then the busiest
# play frame of bench_world's scene in the browser (bench/web_frame_bench.cpp)
# beside build/bench/bench_world's, in the same run, and the browser's again
# with Chromium's CPU slowed four times, as a phone runs it.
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
# The service worker asks for the same files again as it keeps them, but
# revalidated: a host that answers "not modified" sends them once.
for f in index.html shooter-page.css shooter-page.js shooter-offline.js manifest.webmanifest icon-192.png icon-512.png \
         sw.js shooter.js shooter.wasm shooter.zip; do
  r=$(stat -c %s "$SITE/$f")
  g=$(gzip -9 -c "$SITE/$f" | wc -c)
  printf '  %-20s %9d bytes  %9d gzip\n' "$f" "$r" "$g"
  raw=$((raw + r))
  packed=$((packed + g))
done
printf '  %-20s %9d bytes  %9d gzip (%.2f MB)\n' total "$raw" "$packed" "$(echo "$packed / 1048576" | bc -l)"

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
# The busiest play frame, the same scene drawn by the same code, in the
# browser and natively, each beside a copy of one frame timed the same way.
WEB_CMAKE=${WEB_CMAKE:-$SITE-cmake}
if [ -f "$WEB_CMAKE/CMakeCache.txt" ]; then
  . "$ROOT/scripts/lib/emscripten-env.sh"
  cmake --build "$WEB_CMAKE" --target shooter_web_bench >"$WORK/build.log" 2>&1 || { cat "$WORK/build.log" >&2; exit 1; }
  web=$(python3 "$ROOT/bench/web_frame_bench.py" "$WEB_CMAKE/bench-site")
  # A phone's CPU: Chromium's slowed four times.
  phone=$(python3 "$ROOT/bench/web_frame_bench.py" "$WEB_CMAKE/bench-site" 4)
else
  echo "web_bench: no browser build folder $WEB_CMAKE (make web makes it)" >&2
  exit 1
fi
[ -x "$ROOT/build/bench/bench_world" ] || cmake --build "$ROOT/build" --target bench_world >/dev/null
native=$("$ROOT/build/bench/bench_world" --benchmark_filter='BM_PlayFrameBusiest|BM_MemcpyFrame' --benchmark_format=json 2>/dev/null)
python3 - "$web" "$native" "$phone" <<'PY'
import json, sys
web = dict(kv.split("=") for kv in sys.argv[1].split()[1:])
phone = dict(kv.split("=") for kv in sys.argv[3].split()[1:])
native = {b["name"]: b for b in json.loads(sys.argv[2])["benchmarks"]}
def us(b):
    scale = {"ns": 1e-3, "us": 1.0, "ms": 1e3}[b["time_unit"]]
    return b["real_time"] * scale
frame_web, copy_web = float(web["busiest_frame_us"]), float(web["memcpy_frame_us"])
frame_native, copy_native = us(native["BM_PlayFrameBusiest"]), us(native["BM_MemcpyFrame"])
print("Busiest play frame (every figure type at its most), wall-clock time:")
print("  browser: %7.1f us  (%.1f x its frame copy of %.1f us)" % (frame_web, frame_web / copy_web, copy_web))
print("  native:  %7.1f us  (%.1f x its frame copy of %.1f us)" % (frame_native, frame_native / copy_native, copy_native))
print("  browser / native: %.2f (goal <= 2)" % (frame_web / frame_native))
frame_phone = float(phone["busiest_frame_us"])
print("  browser, its CPU slowed 4 x as a phone's: %7.1f us (%.1f x unslowed; %.0f %% of a 60 Hz frame)"
      % (frame_phone, frame_phone / frame_web, frame_phone / 16667.0 * 100))
PY
