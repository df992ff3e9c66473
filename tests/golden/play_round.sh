#!/usr/bin/env bash
# Plays the real game under the X server in DISPLAY, recording it: a first
# round with shots all over the view (hits, misses, figures that should have
# been spared), reloads and scrolling with the arrow keys and with the mouse at
# both edges, ended by Alt+Enter to the framed window; Alt+Enter back to full
# screen, a second round that runs out with shots aimed at figures worth
# points, a name typed into the table, and out through the end screen.
#   play_round.sh GAME RECORDING
GAME=$1
RECORDING=$2
WORK=$(mktemp -d)
SHOTS=${GOLDEN_SHOTS:-$WORK/shots}
mkdir -p "$SHOTS"
. "$(dirname "$0")/../e2e/e2e_lib.sh"
. "$(dirname "$0")/../e2e/aim_lib.sh"

printf '#!/bin/sh\nexec "%s" --record "%s"\n' "$GAME" "$RECORDING" >"$WORK/run-game"
chmod +x "$WORK/run-game"
start_game "$WORK/run-game"
sleep 6
shot title

# The heights where figures cross the view, a little below where each kind
# flies (wanted ones and bystanders alike), and a few into the sky.
ROWS=(185 250 100 262 300 307 320 40 335 375 380 178)
# shoot_for <seconds>: shots along those heights across the view, a reload every eleventh.
shoot_for() {
  local until=$((SECONDS + $1))
  while [ $SECONDS -lt $until ]; do
    click_at $((30 + (i * 97) % 580)) "${ROWS[$((i % ${#ROWS[@]}))]}"
    i=$((i + 1))
    [ $((i % 11)) = 0 ] && xdotool click 3
    sleep 0.3
  done
}
i=0

# worth_points <x> <y> <px> <py>: the figure seen at (x, y), earlier at
# (px, py), flies where only figures worth points (or nothing) fly: the middle
# heights of the picture, at a walk. The faster ones there cost points.
worth_points() {
  local y=$(( ($2 - OY) / SCALE )) speed=$(( ($1 - $3) * 1000000 / SCALE / ((C_AT - A_AT) / 2 + 1) ))
  speed=${speed#-}
  [ "$y" -ge 215 ] && [ "$y" -le 292 ] && [ "$speed" -ge 20 ] && [ "$speed" -le 150 ]
}

# aim_for <seconds>: looks for a figure worth points in the middle of the view
# and fires a burst where it is going; looks again when none is there.
aim_for() {
  local until=$((SECONDS + $1)) field from to blob fig target tx
  field=$(picture_crop 0 50 640 360)
  read -r OX OY < <(picture_point 0 0)
  read -r from _ < <(picture_point 222 0)
  read -r to _ < <(picture_point 418 0)
  SCALE=$(( (to - from) / 196 ))
  while [ $SECONDS -lt $until ]; do
    mouse_to 320 300
    sleep 0.2
    grab_three
    mapfile -t earlier < <(moving_blobs a b "$field")
    mapfile -t blobs < <(moving_blobs b c "$field")
    target=""
    for blob in "${blobs[@]}"; do
      read -r fig < <(way $blob "${earlier[@]}")
      worth_points $fig || continue
      read -r tx _ < <(ahead $fig $(( $(micros) + 300000 )))
      [ "$tx" -ge "$from" ] && [ "$tx" -le "$to" ] && { target=$fig; break; }
    done
    [ -n "$target" ] || continue
    burst $target
    i=$((i + 4))
  done
}

# The first round: shots, scrolling by keys and at both edges, then Alt+Enter
# to the framed window, which ends the round (the switch loads everything anew).
click_at 320 240
shoot_for 6
focus_game; xdotool keydown Right; sleep 1.5; xdotool keyup Right
sleep 0.5
xdotool keydown Left; sleep 1; xdotool keyup Left
shoot_for 4
mouse_to 639 240; sleep 2
mouse_to 0 240; sleep 2
mouse_to 320 240
shoot_for 4
key alt+Return
sleep 6
# Full screen again, and the second round runs out.
key alt+Return
sleep 6
click_at 320 240
aim_for 86
shot round-end
# The clock runs out, the curtain rises, the name goes into the row the score brings.
sleep 8
wait_board round-end board
focus_game
xdotool type --delay 120 Golden
sleep 2
key Return
sleep 1
# To the end screen and out.
escape_out
kill -0 "$GAME_PID" 2>/dev/null && click_at 320 240
wait_exit 0
echo "recorded $i shots into $RECORDING"
