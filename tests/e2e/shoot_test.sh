#!/usr/bin/env bash
# A player in a round: spots a figure that moves by comparing two screenshots,
# shoots where it is, and sees the round change: the score in the HUD moves.
# Keeps one picture of figures in flight and one of the moment after a hit
# (the number rising, the burst) in the shots folder.
GAME=$1
SHOTS=$2
WORK=$(mktemp -d)
mkdir -p "$SHOTS"
. "$(dirname "$0")/e2e_lib.sh"

# moving_blobs <a> <b> <crop>: "x y" screen points of the larger changes
# between two screenshots inside the crop, largest first.
moving_blobs() {
  local crop=$3 ox oy
  ox=$(echo "$crop" | awk -F'+' '{ print $2 }')
  oy=$(echo "$crop" | awk -F'+' '{ print $3 }')
  /usr/bin/compare -fuzz 10% "$SHOTS/$1.png[$crop]" "$SHOTS/$2.png[$crop]" -compose src \
    -highlight-color white -lowlight-color black "$WORK/diff.png" 2>/dev/null
  /usr/bin/convert "$WORK/diff.png" -threshold 50% -define connected-components:verbose=true \
    -connected-components 8 null: 2>/dev/null |
    awk -v ox="$ox" -v oy="$oy" '$NF ~ /255,255,255/ && $4 >= 300 {
        split($3, c, ","); printf "%d %d %d\n", $4, ox + c[1], oy + c[2] }' |
    sort -rn | awk '{ print $2, $3 }'
}

start_game "$GAME"
sleep 4
click_at 320 300  # into a round
sleep 1.5

FIELD=$(picture_crop 0 50 640 360)  # below the clock and score, above the cartridges
SCORE=$(picture_crop 440 0 200 45)
shots_fired=0
seen_moving=0
for attempt in $(seq 1 40); do
  kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended during the round: $(cat "$WORK/game.log")"
  mouse_to 320 300
  sleep 0.3
  shot before
  sleep 0.12
  shot now
  mapfile -t blobs < <(moving_blobs before now "$FIELD")
  [ "${#blobs[@]}" -gt 0 ] || continue
  seen_moving=$((seen_moving + 1))
  [ "$seen_moving" = 1 ] && cp "$SHOTS/now.png" "$SHOTS/figures-flying.png"
  # The largest change is the likeliest figure; later attempts try the others.
  target=${blobs[$(( attempt % ${#blobs[@]} ))]}
  if [ "$shots_fired" -gt 0 ] && [ $((shots_fired % 10)) = 0 ]; then xdotool click 3; fi
  xdotool mousemove $target click 1
  shots_fired=$((shots_fired + 1))
  sleep 0.1
  shot after
  mouse_to 320 300
  if differs now after "$SCORE"; then
    cp "$SHOTS/after.png" "$SHOTS/figure-shot.png"
    echo "hit after $shots_fired shots, $attempt looks"
    escape_out
    wait_exit 0
    echo "shoot test passed"
    exit 0
  fi
done
[ "$seen_moving" -gt 0 ] || fail "no figure moved in the round"
fail "$shots_fired shots at moving figures, none changed the score"
