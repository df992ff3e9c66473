#!/usr/bin/env bash
# A player in a round: spots a figure that moves by comparing screenshots,
# shoots where it is about to be, and sees the round change: the score in the
# HUD moves.
# Keeps one picture of figures in flight and one of the moment after a hit
# (the number rising, the burst) in the shots folder.
GAME=$1
SHOTS=$2
WORK=$(mktemp -d)
mkdir -p "$SHOTS"
. "$(dirname "$0")/e2e_lib.sh"
. "$(dirname "$0")/aim_lib.sh"

# score_changed <a> <b>: the digits of the score differ. Only their near-white
# fill is compared, so a figure passing behind the HUD does not count.
score_changed() {
  local n
  for shot in "$1" "$2"; do
    /usr/bin/convert "$WORK/$shot.miff[$DIGITS]" -separate -evaluate-sequence Min -threshold 94% "$WORK/$shot-digits.miff"
  done
  n=$(/usr/bin/compare -metric AE "$WORK/$1-digits.miff" "$WORK/$2-digits.miff" null: 2>&1 | awk '{ printf "%d", $1 }')
  [ "$n" -gt 40 ]
}

start_game "$GAME"
sleep 4
click_at 320 300  # into a round
sleep 1.5

FIELD=$(picture_crop 0 50 640 360)  # below the clock and score, above the cartridges
DIGITS=$(picture_crop 520 6 120 30)
# Aiming stays between the scrolling bands at the edges, so the landscape
# behind the score holds still while the player looks for a change.
read -r STILL_FROM _ < <(picture_point 222 0)
read -r STILL_TO _ < <(picture_point 418 0)
# The HUD before any shot: a hit shows as a change from it, however late a
# busy machine draws it.
grab zero
seen_moving=0
# passed <shot>: the score in <shot> is no longer the one the round began with.
passed() {
  score_changed zero "$1" || return 1
  /usr/bin/convert "$WORK/$1.miff" "$SHOTS/figure-shot.png"
  echo "hit after $SHOTS_FIRED shots, $attempt looks"
  escape_out
  wait_exit 0
  echo "shoot test passed"
  exit 0
}
for attempt in $(seq 1 40); do
  kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended during the round: $(cat "$WORK/game.log")"
  mouse_to 320 300
  sleep 0.2
  grab_three
  [ "$SHOTS_FIRED" -gt 0 ] && passed a
  mapfile -t earlier < <(moving_blobs a b "$FIELD")
  mapfile -t blobs < <(moving_blobs b c "$FIELD")
  [ "${#blobs[@]}" -gt 0 ] || continue
  seen_moving=$((seen_moving + 1))
  [ "$seen_moving" = 1 ] && /usr/bin/convert "$WORK/c.miff" "$SHOTS/figures-flying.png"
  # Figures in the middle of the view, the largest change first: later
  # attempts try the others.
  targets=()
  for blob in "${blobs[@]}"; do
    read -r fig < <(way $blob "${earlier[@]}")
    read -r tx _ < <(ahead $fig $(( $(micros) + 300000 )))
    [ "$tx" -ge "$STILL_FROM" ] && [ "$tx" -le "$STILL_TO" ] && targets+=("$fig")
  done
  [ "${#targets[@]}" -gt 0 ] || continue
  target=${targets[$(( attempt % ${#targets[@]} ))]}
  burst $target
  grab after
  mouse_to 320 300
  passed after
done
sleep 1
grab last
passed last
[ "$seen_moving" -gt 0 ] || fail "no figure moved in the round"
fail "$SHOTS_FIRED shots at moving figures, none changed the score"
