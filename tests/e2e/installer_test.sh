#!/usr/bin/env bash
# The Windows installer under Wine, on a Wine prefix of its own, as a player
# uses it: the silent install puts the files into Program Files\Shooter, the
# Start-menu shortcut's target starts the game and reaches its title picture,
# the entry in the installed programs carries its fields, and the silent
# uninstaller removes the files, the shortcut and the entry but leaves the
# highscore table the game stored.
#
#   installer_test.sh SETUP_EXE VERSION TITLE_JPG SHOTS
SETUP=$1
VERSION=$2
TITLE_JPG=$3
SHOTS=$4
WORK=$(mktemp -d)
mkdir -p "$SHOTS"
. "$(dirname "$0")/e2e_lib.sh"
HERE=$(cd "$(dirname "$0")" && pwd)

if ! command -v wine >/dev/null; then
  echo "skipped: Wine is not installed (scripts/install-deps could not install it)"
  exit 77
fi
if [ ! -f "$SETUP" ]; then
  echo "skipped: $SETUP is missing: make dist builds it"
  exit 77
fi

# Wine's menu builder would put the shortcut into the real desktop's menu.
export WINEPREFIX="$WORK/prefix" HOME="$WORK/home" WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe="
mkdir -p "$HOME"
trap 'wineserver -k 2>/dev/null; rm -rf "$WORK"' EXIT
wine wineboot -i >"$WORK/boot.log" 2>&1 || fail "wineboot: $(cat "$WORK/boot.log")"
# Wine's virtual desktop lets the game take its 640x480 full-screen mode.
wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null 2>&1
wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1024x768 /f >/dev/null 2>&1
wineserver -w

C="$WINEPREFIX/drive_c"
DIR="$C/Program Files/Shooter"
LINK="$C/ProgramData/Microsoft/Windows/Start Menu/Programs/Shooter.lnk"
KEY='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Shooter'
TABLE_KEY='HKLM\Software\Marrowdale\Shooter'

wine "$SETUP" /S >"$WORK/setup.log" 2>&1 || fail "the installer failed: $(cat "$WORK/setup.log")"
wineserver -w
for f in shooter.exe README.txt LICENSE.txt uninstall.exe; do
  [ -f "$DIR/$f" ] || fail "$f is not installed in Program Files\\Shooter"
done
[ -f "$LINK" ] || fail "no Start-menu shortcut"

# The entry in the installed programs.
wine reg query "$KEY" >"$WORK/entry.txt" 2>&1 || fail "no uninstall entry: $(cat "$WORK/entry.txt")"
tr -d '\r' <"$WORK/entry.txt" >"$WORK/entry"
field() { sed -nE "s/^ +$1 +REG_[A-Z]+ +(.*)$/\1/p" "$WORK/entry"; }
[ "$(field DisplayName)" = Shooter ] || fail "DisplayName is '$(field DisplayName)'"
[ "$(field DisplayVersion)" = "$VERSION" ] || fail "DisplayVersion is '$(field DisplayVersion)'"
[ "$(field Publisher)" = Marrowdale ] || fail "Publisher is '$(field Publisher)'"
[[ "$(field DisplayIcon)" == *'\Shooter\shooter.exe,0' ]] || fail "DisplayIcon is '$(field DisplayIcon)'"
[[ "$(field UninstallString)" == *'\Shooter\uninstall.exe"' ]] || fail "UninstallString is '$(field UninstallString)'"
size=$(($(field EstimatedSize)))
exe_kb=$(($(stat -c %s "$DIR/shooter.exe") / 1024))
[ "$size" -ge "$exe_kb" ] || fail "EstimatedSize $size KB is less than shooter.exe's $exe_kb KB"

# The shortcut's target, started as the Start menu would.
target=$(python3 "$HERE/lnk_target.py" "$LINK") || fail "the shortcut cannot be read"
echo "the shortcut starts $target"
[[ "$target" == *'\Program Files\Shooter\shooter.exe' ]] || fail "the shortcut points at $target"
printf '#!/bin/sh\nexec wine "%s"\n' "$target" >"$WORK/run-game"
chmod +x "$WORK/run-game"
geometry() {
  local id
  id=$(xdotool search --name '^Shooter$' 2>/dev/null | tail -1)
  [ -n "$id" ] && WID=$id
  xdotool getwindowgeometry --shell "$WID" 2>/dev/null |
    awk -F= '/^X=/{x=$2}/^Y=/{y=$2}/^WIDTH=/{w=$2}/^HEIGHT=/{h=$2}END{print x, y, w, h}'
}
title_shown() {
  read -r gx gy _ _ < <(geometry)
  /usr/bin/convert "$SHOTS/$1.png" -crop "640x200+$gx+$gy" +repage "$WORK/crop.png"
  /usr/bin/convert "$TITLE_JPG" -crop 640x200+0+0 +repage "$WORK/ref.png"
  local rmse
  rmse=$(/usr/bin/compare -metric RMSE "$WORK/crop.png" "$WORK/ref.png" null: 2>&1 | sed -E 's/.*\((.*)\).*/\1/')
  echo "title colours in $1: normalised RMSE $rmse"
  awk -v e="$rmse" 'BEGIN { exit !(e < 0.06) }'
}
start_game "$WORK/run-game"
reached=0
for _ in $(seq 1 40); do
  shot installed-title
  title_shown installed-title && { reached=1; break; }
  sleep 0.5
done
[ $reached = 1 ] || fail "the installed game did not reach its title picture"
# Out through the highscore table, which the game stores on the way.
escape_out
kill -0 "$GAME_PID" 2>/dev/null && click_at 320 240
wait_exit 0
wineserver -w
wine reg query "$TABLE_KEY" /v highscore >/dev/null 2>&1 || fail "the game stored no highscore table"

# The uninstaller copies itself away and returns at once: Wine's server
# ends with the last of its programs.
wine "$DIR/uninstall.exe" /S >"$WORK/uninstall.log" 2>&1 || fail "the uninstaller failed: $(cat "$WORK/uninstall.log")"
wineserver -w
[ ! -e "$DIR" ] || fail "left in Program Files\\Shooter: $(ls -A "$DIR")"
[ ! -e "$LINK" ] || fail "the Start-menu shortcut is left"
! wine reg query "$KEY" >/dev/null 2>&1 || fail "the uninstall entry is left"
wine reg query "$TABLE_KEY" /v highscore >/dev/null 2>&1 || fail "the uninstaller removed the highscore table"
wineserver -w
echo "installer test passed: installed, started from the shortcut, registered, uninstalled, table kept"
