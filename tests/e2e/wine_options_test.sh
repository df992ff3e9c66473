#!/usr/bin/env bash
# The Windows program's command line under Wine, as a player sees it: --version,
# --help and a usage error each show a message box with the text the Linux
# program prints and end with its exit code; a program without data says so in
# a box and ends with 1; --record plays and writes a recording that --replay
# --fast plays back with exit 0; and a recording the Linux program made of the
# same data replays on Windows with exit 0.
EXE=$1
BARE_EXE=$2
BOX_READER=$3
LINUX_GAME=$4
SHOTS=$5
WORK=$(mktemp -d)
mkdir -p "$SHOTS"
. "$(dirname "$0")/e2e_lib.sh"
. "$(dirname "$0")/wine_lib.sh"

need_wine
for f in "$EXE" "$BARE_EXE" "$BOX_READER" "$LINUX_GAME"; do [ -f "$f" ] || fail "$f is missing"; done
wine_prefix
cp "$EXE" "$WORK/shooter.exe"
cp "$BARE_EXE" "$WORK/bare.exe"
cp "$BOX_READER" "$WORK/box_reader.exe"
cd "$WORK" || exit 1

# boxed <expected exit code> <exe> <args...>: runs the program, reads the box
# it shows and dismisses it; leaves the box's text in box.txt.
boxed() {
  local want=$1 exe=$2 code reader
  shift 2
  rm -f box.txt
  wine "$exe" "$@" >/dev/null 2>&1 &
  local pid=$!
  wine box_reader.exe Shooter box.txt 60 >/dev/null 2>&1
  reader=$?
  wait "$pid"
  code=$?
  [ "$reader" = 0 ] || fail "$exe $*: no message box appeared (exit code $code)"
  [ "$code" = "$want" ] || fail "$exe $*: exit code $code, expected $want; the box said: $(cat box.txt)"
}

# same_text <what> <linux text file>: the box said what the Linux program printed.
same_text() {
  # The box shows the text without its last line break.
  printf '%s' "$(cat "$2")" >expected.txt
  cmp -s box.txt expected.txt || fail "$1: the box says
$(cat box.txt)
but the Linux program prints
$(cat expected.txt)"
  echo "$1: the box shows what the Linux program prints"
}

"$LINUX_GAME" --version >linux-version.txt 2>&1
boxed 0 shooter.exe --version
same_text "--version" linux-version.txt

"$LINUX_GAME" --help >linux-help.txt 2>&1
boxed 0 shooter.exe --help
same_text "--help" linux-help.txt

"$LINUX_GAME" --bogus >linux-usage.txt 2>&1
[ $? = 2 ] || fail "the Linux program's usage error is not exit code 2"
boxed 2 shooter.exe --bogus
same_text "a usage error" linux-usage.txt

"$LINUX_GAME" --fast >linux-fast.txt 2>&1
boxed 2 shooter.exe --fast
same_text "--fast without --replay" linux-fast.txt

boxed 1 bare.exe
grep -q "carries no game data" box.txt || fail "the program without data said: $(cat box.txt)"
echo "without data: the box says why, exit code 1"

# play_briefly <command...>: the game to its title, a round with a few shots,
# then Escape to the table, to the end screen and a click to leave.
play_briefly() {
  printf '#!/bin/sh\nexec %s\n' "$*" >run-game
  chmod +x run-game
  start_game ./run-game
  sleep 2
  wait_still wine-options-title
  click_at 320 240
  sleep 1
  for i in 1 2 3 4; do
    click_at $((100 + i * 90)) $((150 + i * 40))
    sleep 0.3
  done
  key Escape
  sleep 1.5
  key Escape
  sleep 1
  click_at 320 240
  wait_exit 0
}

play_briefly wine shooter.exe --record "$WORK/windows.rec"
[ -s windows.rec ] || fail "shooter.exe --record wrote no recording"
shot wine-recorded
timeout 300 wine shooter.exe --replay windows.rec --fast >replay.log 2>&1
code=$?
[ "$code" = 0 ] || fail "shooter.exe --replay of its own recording ended with $code"
echo "a recording made by shooter.exe ($(stat -c %s windows.rec) bytes) replays on Windows with exit code 0"

GAME_PID=
play_briefly "$LINUX_GAME" --record "$WORK/linux.rec"
[ -s linux.rec ] || fail "the Linux program wrote no recording"
timeout 300 wine shooter.exe --replay linux.rec --fast >replay.log 2>&1
code=$?
[ "$code" = 0 ] || fail "shooter.exe --replay of the Linux recording ended with $code"
echo "a recording made by the Linux program ($(stat -c %s linux.rec) bytes) replays on Windows with exit code 0"
