#!/usr/bin/env bash
# A player's session with the real game and its data: the loading screen, the
# title, a click into a round with the clock counting down, the landscape
# scrolling at the edges and with the arrow keys, Escape to the highscore
# screen and to the credits, a click that ends the program; then Alt+Enter on
# the title screen, which reloads everything and comes back to the title.
GAME=$1
SHOTS=$2
GALLERY=$3
WORK=$(mktemp -d)
mkdir -p "$SHOTS"
. "$(dirname "$0")/e2e_lib.sh"

# The loading screen: the game is stopped from the moment its window appears
# and let on 30 ms at a time, a screenshot between steps, until a picture
# shows the title's right edge still in grey, as loading colours it in from
# the left; the finished title, or nothing within 30 s, fails.
/usr/bin/convert "$GALLERY/screens/title.jpg" -crop 80x480+560+0 +repage "$WORK/edge-colour.png"
/usr/bin/convert "$WORK/edge-colour.png" -fx '0.30*r + 0.59*g + 0.11*b' "$WORK/edge-grey.png"
# edge_error <shot> <reference>: how far the shot's right edge is from the reference (RMSE, 0 to 1).
edge_error() {
  /usr/bin/convert "$SHOTS/$1.png" -crop "$(picture_crop 0 0 640 480)" +repage -scale '640x480!' \
    -crop 80x480+560+0 +repage "$WORK/edge.png"
  /usr/bin/compare -metric RMSE "$WORK/edge.png" "$2" null: 2>&1 | sed -E 's/.*\((.*)\).*/\1/'
}
launch_game "$GAME"
if [ -z "$WID" ]; then
  echo "no window after 30 s; starting once more" >&2
  kill "$GAME_PID" 2>/dev/null
  wait "$GAME_PID" 2>/dev/null
  launch_game "$GAME"
fi
[ -n "$WID" ] || fail "no window appeared"
# However this script ends, the game is not left stopped.
trap 'kill -CONT "$GAME_PID" 2>/dev/null; rm -rf "$WORK"' EXIT
kill -STOP "$GAME_PID"
steps=0
while :; do
  shot loading
  grey=$(edge_error loading "$WORK/edge-grey.png")
  colour=$(edge_error loading "$WORK/edge-colour.png")
  awk -v g="$grey" -v c="$colour" 'BEGIN { exit !(g < 0.06 && 2 * g < c) }' && break
  awk -v c="$colour" 'BEGIN { exit !(c < 0.06) }' &&
    fail "no loading screen: the title was finished when first seen"
  steps=$((steps + 1))
  [ $steps -le 1000 ] || fail "no loading screen within 30 s"
  kill -CONT "$GAME_PID"
  sleep 0.03
  kill -STOP "$GAME_PID"
done
kill -CONT "$GAME_PID"
echo "loading screen after $steps steps of 30 ms: the title's edge $grey from its grey form, $colour from its colours"
# Loading ends with the title in its colours; under load that can take a while.
for _ in $(seq 1 120); do
  shot title
  awk -v c="$(edge_error title "$WORK/edge-colour.png")" 'BEGIN { exit !(c < 0.06) }' && break
  sleep 0.5
done
differs loading title "$(picture_crop 0 0 640 480)" || fail "the title did not colour in after loading"
sleep 1
focus_game

click_at 320 240
sleep 0.5
shot round-start
sleep 2.2
shot round-later
differs round-start round-later "$(picture_crop 0 0 200 45)" || fail "the round clock does not count down"

mouse_to 639 300
sleep 1.2
mouse_to 320 300
sleep 0.3
shot scrolled-by-mouse
differs round-later scrolled-by-mouse "$(picture_crop 0 60 640 340)" || fail "the landscape did not scroll at the right edge"

focus_game
mouse_to 320 300
xdotool keydown Left
sleep 0.6
xdotool keyup Left
sleep 0.3
shot scrolled-by-keys
differs scrolled-by-mouse scrolled-by-keys "$(picture_crop 0 60 640 340)" || fail "the landscape did not scroll with the arrow key"

key Escape
sleep 3.5
shot highscore
differs scrolled-by-keys highscore "$(picture_crop 0 60 640 340)" || fail "no highscore screen"

key Escape
sleep 2
shot credits
differs highscore credits "$(picture_crop 0 0 640 480)" || fail "no credits screen"

click_at 320 240
wait_exit 0

# Alt+Enter on the title screen: everything is reloaded, the title comes back.
start_game "$GAME"
sleep 4
read -r _ _ W1 H1 < <(geometry)
key alt+Return
for _ in $(seq 1 50); do
  read -r _ _ W2 H2 < <(geometry)
  [ "${W2}x${H2}" != "${W1}x${H1}" ] && break
  sleep 0.1
done
[ "${W2}x${H2}" != "${W1}x${H1}" ] || fail "Alt+Enter did not switch the display"
sleep 4
shot title-after-switch
mouse_to 320 240
click_at 320 240
sleep 0.5
shot round-after-switch
differs title-after-switch round-after-switch "$(picture_crop 0 0 640 480)" || fail "no title to click into after the switch"
escape_out
wait_exit 0
echo "play test passed"
