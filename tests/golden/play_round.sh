#!/usr/bin/env bash
# Plays the real game under the X server in DISPLAY, recording it: a first
# round with shots all over the view (hits, misses, figures that should have
# been spared), reloads and scrolling with the arrow keys and with the mouse at
# both edges, ended by Alt+Enter to the framed window; Alt+Enter back to full
# screen, a second round that runs out, a name typed into the table, and out
# through the end screen.
#   play_round.sh GAME RECORDING
GAME=$1
RECORDING=$2
WORK=$(mktemp -d)
SHOTS=${GOLDEN_SHOTS:-$WORK/shots}
mkdir -p "$SHOTS"
. "$(dirname "$0")/../e2e/e2e_lib.sh"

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
ROUND_START=$SECONDS
shoot_for 86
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
