#!/usr/bin/env bash
# The install tree as a packager makes it: the game, its desktop entry, the
# icons and the AppStream metainfo, checked with the distribution's own
# validators.
BUILD=$1
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$BUILD" --prefix "$WORK/usr" --strip >"$WORK/install.log" 2>&1 ||
  fail "install: $(cat "$WORK/install.log")"
cd "$WORK/usr" || exit 1

[ -x bin/shooter ] || fail "bin/shooter is missing"
desktop=$(ls share/applications/*.desktop 2>/dev/null)
[ "$(echo "$desktop" | wc -w)" = 1 ] || fail "expected one desktop entry, found: $desktop"
id=$(basename "$desktop" .desktop)
desktop-file-validate "$desktop" || fail "$desktop does not validate"
appstreamcli validate --no-net --explain "share/metainfo/$id.metainfo.xml" || fail "the metainfo does not validate"

# The entry starts the installed game and names the installed icon.
grep -qx 'Exec=shooter' "$desktop" || fail "$desktop does not start shooter"
grep -qx "Icon=$id" "$desktop" || fail "$desktop names another icon"
for size in 48 128 256; do
  icon="share/icons/hicolor/${size}x$size/apps/$id.png"
  [ -f "$icon" ] || fail "$icon is missing"
  [ "$(identify -format '%wx%h %[channels]' "$icon")" = "${size}x$size srgba" ] ||
    fail "$icon is $(identify -format '%wx%h %[channels]' "$icon"), expected ${size}x$size with alpha"
done
grep -q '<caption>' "share/metainfo/$id.metainfo.xml" || fail "the screenshots have no captions"
grep -q '<content_rating type="oars-1.1">' "share/metainfo/$id.metainfo.xml" || fail "no content rating"
echo "install test passed"
