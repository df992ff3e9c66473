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

# micros: the wall clock in microseconds.
micros() { echo "${EPOCHREALTIME/[.,]/}"; }

# grab <name>: a quick uncompressed screenshot into the scratch folder; sets
# GRABBED to the moment it shows (the middle of the time the grab took).
grab() {
  local from
  from=$(micros)
  /usr/bin/import -silent -window root "$WORK/$1.miff" || fail "screenshot $1"
  GRABBED=$(( (from + $(micros)) / 2 ))
}

# moving_blobs <a> <b> <crop>: "x y" screen centres of the larger changes
# between two quick screenshots inside the crop, largest first. The change is
# found at a quarter of the size and widened a little, so the leading and
# trailing edges of one figure make one blob.
moving_blobs() {
  local crop=$3 ox oy
  ox=$(echo "$crop" | awk -F'+' '{ print $2 }')
  oy=$(echo "$crop" | awk -F'+' '{ print $3 }')
  /usr/bin/compare -fuzz 10% "$WORK/$1.miff[$crop]" "$WORK/$2.miff[$crop]" -compose src \
    -highlight-color white -lowlight-color black "$WORK/diff.miff" 2>/dev/null
  /usr/bin/convert "$WORK/diff.miff" -scale 25% -threshold 10% -morphology Dilate Disk:2 \
    -define connected-components:verbose=true -connected-components 8 null: 2>/dev/null |
    awk -v ox="$ox" -v oy="$oy" '$NF ~ /gray\(255\)|255,255,255/ && $4 >= 50 {
        split($3, c, ","); printf "%d %d %d\n", $4, ox + 4 * c[1], oy + 4 * c[2] }' |
    sort -rn | awk '{ print $2, $3 }'
}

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

# way <x> <y> <earlier blobs...>: "x y px py" for the figure whose blob is at
# (x, y): where it was in the earlier screenshots (px, py) is the nearest
# earlier blob, or (x, y) itself when none lies near, so it counts as still.
way() {
  local x=$1 y=$2
  shift 2
  printf '%s\n' "$@" | awk -v x="$x" -v y="$y" '
    NF == 2 { d = ($1 - x) ^ 2 + ($2 - y) ^ 2; if (best == "" || d < best) { best = d; px = $1; py = $2 } }
    END { if (best == "" || best > 200 ^ 2) { px = x; py = y }; print x, y, px, py }'
}

# ahead <x> <y> <px> <py> <at>: where that figure stands at the moment <at>
# (microseconds), carried on at the speed it had between the two pairs of
# screenshots. A blob is the change between two screenshots, so it shows the
# figure halfway between their moments.
ahead() {
  local span=$(( (C_AT - A_AT) / 2 )) gone=$(( $5 - (B_AT + C_AT) / 2 ))
  [ "$span" -gt 0 ] || span=1
  echo $(( $1 + ($1 - $3) * gone / span )) $(( $2 + ($2 - $4) * gone / span ))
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
shots_fired=0
seen_moving=0
# passed <shot>: the score in <shot> is no longer the one the round began with.
passed() {
  score_changed zero "$1" || return 1
  /usr/bin/convert "$WORK/$1.miff" "$SHOTS/figure-shot.png"
  echo "hit after $shots_fired shots, $attempt looks"
  escape_out
  wait_exit 0
  echo "shoot test passed"
  exit 0
}
for attempt in $(seq 1 40); do
  kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended during the round: $(cat "$WORK/game.log")"
  mouse_to 320 300
  sleep 0.2
  grab a; A_AT=$GRABBED
  grab b; B_AT=$GRABBED
  grab c; C_AT=$GRABBED
  [ "$shots_fired" -gt 0 ] && passed a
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
  # A quick burst, each shot where the figure is by the clock at its click.
  # The click reaches the game a moment after it is sent; that moment is
  # longer on a busy machine, so the shots guess it differently.
  for late in 30000 0 80000 150000; do
    if [ "$shots_fired" -gt 0 ] && [ $((shots_fired % 10)) = 0 ]; then xdotool click 3; fi
    read -r tx ty < <(ahead $target $(( $(micros) + late )))
    xdotool mousemove "$tx" "$ty" click 1
    shots_fired=$((shots_fired + 1))
  done
  grab after
  mouse_to 320 300
  passed after
done
sleep 1
grab last
passed last
[ "$seen_moving" -gt 0 ] || fail "no figure moved in the round"
fail "$shots_fired shots at moving figures, none changed the score"
