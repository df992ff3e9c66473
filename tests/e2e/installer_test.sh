#!/usr/bin/env bash
# The Windows installer under Wine, on a Wine prefix of its own, as a player
# uses it: the silent install puts the files into Program Files\Shooter, the
# Start-menu shortcut's target starts the game and reaches its title picture,
# the entry in the installed programs carries its fields, and the silent
# uninstaller removes the files, the shortcut and the entry but leaves the
# highscore table the game stored.
#
#   installer_test.sh SETUP_EXE VERSION TITLE_PICTURE SHOTS
SETUP=$1
VERSION=$2
TITLE_PICTURE=$3
SHOTS=$4
WORK=$(mktemp -d)
mkdir -p "$SHOTS"
. "$(dirname "$0")/e2e_lib.sh"
. "$(dirname "$0")/wine_lib.sh"
HERE=$(cd "$(dirname "$0")" && pwd)

need_wine
if [ ! -f "$SETUP" ]; then
  echo "skipped: $SETUP is missing: make dist builds it"
  exit 77
fi

wine_prefix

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
start_game "$WORK/run-game"
wait_shown installed-title title_shown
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
