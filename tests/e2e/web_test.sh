#!/usr/bin/env bash
# The page of the browser build (build-web/) in headless Chromium, served from
# 127.0.0.1: a player's visit (web_play.py), then the broken starts, then
# browsers without storage for the table, then a game recorded in the page
# (with SHORT, the short gallery packed as the page's data) that the Linux
# program BARE with that data replays.
# Skipped (77) only where Chromium or Emscripten could not be installed, and
# never on CI (CI set in the environment).
# With --touch first, the phone's visit instead (web_touch.py SITE DATA SHOTS).
HERE=$(dirname "$0")
TOUCH=
if [ "${1:-}" = --touch ]; then
  TOUCH=1
  shift
fi
SITE=$1
skip() {
  if [ -n "${CI:-}" ]; then
    echo "FAIL: $1, and on CI the browser build's test must run" >&2
    exit 1
  fi
  echo "skipped: $1"
  exit 77
}
if ! command -v chromium >/dev/null || ! command -v chromedriver >/dev/null; then
  skip "chromium or chromium-driver is not installed (scripts/install-deps installs them where it can)"
fi
if [ ! -f "$SITE/index.html" ] || [ ! -f "$SITE/shooter.wasm" ]; then
  if command -v emcc >/dev/null; then
    echo "FAIL: no browser build in $SITE although emscripten is installed (make web builds it)" >&2
    exit 1
  fi
  skip "emscripten is not installed, so there is no browser build in $SITE"
fi
if [ -n "$TOUCH" ]; then
  exec python3 "$HERE/web_touch.py" "$@"
fi
TITLE_PICTURE=$2
SHOTS=$3
BARE=$4
SHORT=$5
mkdir -p "$SHOTS"
python3 "$HERE/web_play.py" "$SITE" "$SHOTS" --title-picture "$TITLE_PICTURE" || exit 1
python3 "$HERE/web_play.py" "$SITE" "$SHOTS" --bad-input || exit 1
python3 "$HERE/web_play.py" "$SITE" "$SHOTS" --no-storage || exit 1
python3 "$HERE/web_play.py" "$SITE" "$SHOTS" --recorded-round "$BARE" --data "$SHORT" || exit 1
