#!/usr/bin/env bash
# The page of the browser build (build-web/) in headless Chromium, served from
# 127.0.0.1: a player's visit (web_play.py), then the broken starts, then
# browsers without storage for the table.
# Skipped (77) only where Chromium or Emscripten could not be installed.
SITE=$1
TITLE_PICTURE=$2
SHOTS=$3
HERE=$(dirname "$0")
if ! command -v chromium >/dev/null || ! command -v chromedriver >/dev/null; then
  echo "skipped: chromium or chromium-driver is not installed (scripts/install-deps installs them where it can)"
  exit 77
fi
if [ ! -f "$SITE/index.html" ] || [ ! -f "$SITE/shooter.wasm" ]; then
  if command -v emcc >/dev/null; then
    echo "FAIL: no browser build in $SITE although emscripten is installed (make web builds it)" >&2
    exit 1
  fi
  echo "skipped: emscripten is not installed, so there is no browser build in $SITE"
  exit 77
fi
mkdir -p "$SHOTS"
python3 "$HERE/web_play.py" "$SITE" "$SHOTS" --title-picture "$TITLE_PICTURE" || exit 1
python3 "$HERE/web_play.py" "$SITE" "$SHOTS" --bad-input || exit 1
python3 "$HERE/web_play.py" "$SITE" "$SHOTS" --no-storage || exit 1
