#!/usr/bin/env bash
# The Debian package as a player gets it: installed with apt-get, the game
# started from /usr/games reaches its title picture, the desktop entry and
# metainfo validate, the manual page is found, the gallery tools pack a game
# onto the installed bare game, and a purge leaves no file of the package.
# Installing needs root: skipped otherwise (CI runs as root).
#
#   deb_test.sh DEB VERSION TITLE_PICTURE SHOTS
DEB=$1
VERSION=$2
TITLE_PICTURE=$3
SHOTS=$4
WORK=$(mktemp -d)
mkdir -p "$SHOTS"
. "$(dirname "$0")/e2e_lib.sh"

if [ "$(id -u)" -ne 0 ]; then
  echo "skipped: installing the Debian package needs root (CI runs the tests as root)"
  exit 77
fi
if [ ! -f "$DEB" ]; then
  echo "skipped: $DEB is missing: make dist builds it"
  exit 77
fi
if dpkg-query -W -f='${Status}' shooter 2>/dev/null | grep -q "ok installed"; then
  echo "skipped: a shooter package is installed on this machine already; the test leaves it alone"
  exit 77
fi
APT=(apt-get -y -qq -o DPkg::Lock::Timeout=300)
export DEBIAN_FRONTEND=noninteractive
purge() { "${APT[@]}" purge shooter >"$WORK/purge.log" 2>&1; }
trap 'kill "${GAME_PID:-}" 2>/dev/null; purge; rm -rf "$WORK"' EXIT

"${APT[@]}" install "$(realpath "$DEB")" >"$WORK/install.log" 2>&1 || fail "apt-get install: $(cat "$WORK/install.log")"
dpkg-query -L shooter >"$WORK/files"
[ "$(dpkg-query -W -f='${Version}' shooter)" = "$VERSION" ] || fail "the installed package is not version $VERSION"
[ "$(/usr/games/shooter --version)" = "shooter $VERSION" ] || fail "/usr/games/shooter --version: $(/usr/games/shooter --version)"

# The title picture, scaled into the full-screen window, against the picture
# the game's data was made from.
title_shown() {
  /usr/bin/convert "$SHOTS/$1.png" -crop "$(picture_crop 0 0 640 200)" +repage -resize 640x200\! "$WORK/crop.png"
  /usr/bin/convert "$TITLE_PICTURE" -crop 640x200+0+0 +repage "$WORK/ref.png"
  local rmse
  rmse=$(/usr/bin/compare -metric RMSE "$WORK/crop.png" "$WORK/ref.png" null: 2>&1 | sed -E 's/.*\((.*)\).*/\1/')
  echo "title colours in $1: normalised RMSE $rmse"
  awk -v e="$rmse" 'BEGIN { exit !(e < 0.08) }'
}
start_game /usr/games/shooter
wait_shown deb-title title_shown
escape_out
wait_exit 0

# What the desktop reads, checked with the distribution's own validators.
desktop=$(grep -E '^/usr/share/applications/.*\.desktop$' "$WORK/files")
metainfo=$(grep -E '^/usr/share/metainfo/.*\.metainfo\.xml$' "$WORK/files")
[ -n "$desktop" ] && [ -n "$metainfo" ] || fail "no desktop entry or metainfo in the package"
desktop-file-validate "$desktop" || fail "$desktop does not validate"
appstreamcli validate --no-net "$metainfo" >"$WORK/as.log" 2>&1 || fail "$metainfo: $(cat "$WORK/as.log")"
grep -q "<release version=\"$VERSION\"" "$metainfo" || fail "$metainfo has no release $VERSION"
grep -qx 'Exec=shooter' "$desktop" || fail "$desktop does not start shooter"
for page in shooter shooter-gen shooter-pack shooter-contact-sheet; do
  man -w "$page" >/dev/null 2>&1 || fail "man -w $page finds no page"
done
case $(man -w shooter) in */man6/shooter.6.gz) ;; *) fail "the game's page is $(man -w shooter), not in section 6" ;; esac

# A gallery of one's own, with the installed tools onto the installed bare game.
export HOME="$WORK/home"
mkdir -p "$HOME"
shooter-gen "$HOME/my-gallery" >"$WORK/gen.log" 2>&1 || fail "shooter-gen: $(cat "$WORK/gen.log")"
shooter-pack --check "$HOME/my-gallery" >/dev/null || fail "shooter-pack --check"
bare=$(grep -E '/shooter_bare$' "$WORK/files")
shooter-pack "$HOME/my-gallery" "$bare" "$WORK/my-shooter" || fail "shooter-pack onto $bare"
cmp -s "$WORK/my-shooter" /usr/games/shooter || fail "the packed gallery differs from the installed game"

purge || fail "apt-get purge: $(cat "$WORK/purge.log")"
left=()
while read -r f; do
  [ -d "$f" ] && continue
  [ -e "$f" ] || [ -L "$f" ] && left+=("$f")
done <"$WORK/files"
[ ${#left[@]} = 0 ] || fail "left after the purge: ${left[*]}"
[ ! -e /usr/libexec/shooter ] || fail "/usr/libexec/shooter is left after the purge"
echo "deb test passed: installed, title reached, validated, packed, purged clean"
