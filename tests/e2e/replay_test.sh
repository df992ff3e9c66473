#!/usr/bin/env bash
# Record and replay with the real game: a short session played with xdotool
# is recorded, then replayed as fast as possible (without touching the stored
# table) and at its own pace (stopped with Escape). A cut recording plays what
# it holds and ends with 2; a damaged one, or one of other game data, is
# refused before any window opens.
# Prints the recording's size and the share of its time the fast replay took.
GAME=$1
SHOTS=$2
WORK=$(mktemp -d)
mkdir -p "$SHOTS"
. "$(dirname "$0")/e2e_lib.sh"

REC="$WORK/round.rec"
# with <name> <options...>: a launcher of the game with those options.
with() {
  local name=$1
  shift
  printf '#!/bin/sh\nexec "%s"%s\n' "$GAME" "$(printf ' "%s"' "$@")" > "$WORK/$name"
  chmod +x "$WORK/$name"
  echo "$WORK/$name"
}
TABLE="$XDG_DATA_HOME/shooter/Software/Marrowdale/Shooter.values"

# The recording: a round with shots, a reload, keys and the mouse at the edge,
# then the table and the end screen.
started=$(date +%s.%N)
start_game "$(with record --record "$REC")"
sleep 3
click_at 320 240
sleep 0.5
for x in 100 220 340 460 560 200 300 400 500 600 320; do click_at "$x" 200; sleep 0.1; done
xdotool click 3
sleep 0.3
key --delay 0 Right Right Right
mouse_to 639 200
sleep 0.8
mouse_to 320 240
sleep 0.5
shot replay-recorded
escape_out
wait_exit 0
recorded=$(echo "$(date +%s.%N) - $started" | bc)
[ -s "$REC" ] || fail "no recording was written"
[ -f "$TABLE" ] || fail "the recorded game kept no table"
table_before=$(md5sum < "$TABLE")
touch -d '2000-01-01' "$TABLE"

# As fast as possible: the same game, no window input needed, the table untouched.
fast_started=$(date +%s.%N)
"$GAME" --replay "$REC" --fast >"$WORK/fast.log" 2>&1 || fail "the fast replay failed: $(cat "$WORK/fast.log")"
fast=$(echo "$(date +%s.%N) - $fast_started" | bc)
[ "$(md5sum < "$TABLE")" = "$table_before" ] || fail "the replay changed the stored table"
[ "$(stat -c %Y "$TABLE")" = "$(date -d '2000-01-01' +%s)" ] || fail "the replay wrote the stored table"
echo "recording: $(stat -c %s "$REC") bytes for ${recorded} s; fast replay ${fast} s (share $(echo "scale=3; $fast / $recorded" | bc))"

# At the recorded pace, stopped by Escape: ends at once with 0.
start_game "$(with replay --replay "$REC")"
sleep 4
shot replay-paced
paced_stop=$(date +%s.%N)
key Escape
wait_exit 0
stop_took=$(echo "$(date +%s.%N) - $paced_stop" | bc)
[ "$(echo "$stop_took < 5" | bc)" = 1 ] || fail "Escape took $stop_took s to stop the replay"

# Cut in the middle: what the file holds is played, then the exit code says it was cut.
head -c $(( $(stat -c %s "$REC") / 2 )) "$REC" > "$WORK/cut.rec"
"$GAME" --replay "$WORK/cut.rec" --fast >"$WORK/cut.log" 2>&1
rc=$?
[ "$rc" = 2 ] || fail "a cut recording ended with $rc: $(cat "$WORK/cut.log")"
grep -q "cut.rec: the " "$WORK/cut.log" || fail "a cut recording was not named: $(cat "$WORK/cut.log")"

# Refused before a window opens: a damaged header, other game data, another version.
expect_refusal() {  # expect_refusal <file> <message>
  local out rc
  out=$(timeout 20 "$GAME" --replay "$1" --fast 2>&1)
  rc=$?
  [ "$rc" = 2 ] || fail "$1 ended with $rc: $out"
  echo "$out" | grep -q -- "$2" || fail "$1: expected '$2', got: $out"
}
head -c 20 "$REC" > "$WORK/header-cut.rec"
expect_refusal "$WORK/header-cut.rec" "ends inside its header"
{ head -c 10 "$REC"; printf '\xde\xad'; tail -c +13 "$REC"; } > "$WORK/other-data.rec"
expect_refusal "$WORK/other-data.rec" "recorded with other game data"
{ head -c 8 "$REC"; printf '\x09\x00'; tail -c +11 "$REC"; } > "$WORK/version.rec"
expect_refusal "$WORK/version.rec" "format version 9"
expect_refusal "$GAME" "not a recording of this game"
echo "PASS: record and replay"
