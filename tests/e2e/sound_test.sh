#!/usr/bin/env bash
# What a player hears, captured with SDL's disk audio driver: the music after
# loading and across its loop point, shots soon after their clicks.
#   sound_test.sh GAME CHECKER GALLERY
GAME=$1
CHECK=$2
GALLERY=$3
WORK=$(mktemp -d)
. "$(dirname "$0")/e2e_lib.sh"

export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$WORK/capture.raw"
start_game "$GAME"
# The music starts when loading has ended on the title: the first sound in
# the capture. A click there starts a round.
heard=""
for _ in $(seq 1 300); do
  heard=$(tr -d '\0' <"$WORK/capture.raw" 2>/dev/null | head -c 1 | wc -c)
  [ "$heard" = 1 ] && break
  sleep 0.2
done
[ "$heard" = 1 ] || fail "no sound within a minute of the start"
sleep 0.5
xdotool click 1
# The capture is written through a buffer, so its size lags behind what was
# mixed and grows in steps. Each shot is clicked right after a step, when the
# size is what was mixed, and that size is the click's place in the capture.
# The shots come after the music's loop point (about seven seconds in), so
# that the music alone is heard across it; eight of them, each heard out,
# since on a busy machine a single click may reach the game late.
: >"$WORK/clicks"
for pause in 8 1.6 1.6 1.6 1.6 1.6 1.6 1.6; do
  sleep "$pause"
  size=$(stat -c %s "$WORK/capture.raw")
  grown=$size
  while [ "$grown" = "$size" ]; do
    kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended during the round: $(cat "$WORK/game.log")"
    grown=$(stat -c %s "$WORK/capture.raw")
  done
  xdotool click 1
  echo "$grown" >>"$WORK/clicks"
done
sleep 1.5
escape_out
wait_exit 0
"$CHECK" "$WORK/capture.raw" "$GALLERY/sounds/music.ogg" "$WORK/clicks" "$GALLERY"/sounds/miss.ogg \
  "$GALLERY"/sounds/type*.ogg || fail "the captured sound is not what the game should play"
echo "sound test passed"
