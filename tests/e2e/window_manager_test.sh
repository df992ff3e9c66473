#!/usr/bin/env bash
# The game under a real window manager (openbox), as on a desktop: it starts
# in the desktop's own full screen, Alt+Enter and F11 switch both ways, Alt+Tab
# goes to another program, which then stands above the game, and back, and
# the close button ends the game with exit code 0.
GAME=$1
CLOSE=$2
SHOTS=$3
WORK=$(mktemp -d)
mkdir -p "$SHOTS"
. "$(dirname "$0")/e2e_lib.sh"

openbox --sm-disable >"$WORK/openbox.log" 2>&1 &
WM_PID=$!
trap 'kill $WM_PID $OTHER_PID 2>/dev/null; rm -rf "$WORK"' EXIT
for _ in $(seq 1 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.1
done
xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id' || fail "openbox did not start: $(cat "$WORK/openbox.log")"
read -r SCREEN_W SCREEN_H < <(xdotool getdisplaygeometry)

# Another program to switch to.
xmessage -name other -geometry 400x200+40+40 "another program" &
OTHER_PID=$!
for _ in $(seq 1 100); do
  OTHER=$(xdotool search --name '^other$' 2>/dev/null | head -1 || true)
  [ -n "$OTHER" ] && break
  sleep 0.1
done
[ -n "$OTHER" ] || fail "the other program has no window"

fullscreen() { xprop -id "$WID" _NET_WM_STATE | grep -q _NET_WM_STATE_FULLSCREEN; }
# wait_mode full|framed: waits for the window manager's state and the size.
wait_mode() {
  for _ in $(seq 1 300); do
    if [ "$1" = full ]; then fullscreen && break; else fullscreen || break; fi
    sleep 0.1
  done
  if [ "$1" = full ]; then
    fullscreen || fail "not in the desktop's full screen: $(xprop -id "$WID" _NET_WM_STATE)"
    wait_geometry "$SCREEN_W" "$SCREEN_H"
  else
    fullscreen && fail "still in full screen"
    wait_geometry 1280 960
  fi
}
# topmost: the window the window manager stacks highest of the two.
topmost() {
  xprop -root _NET_CLIENT_LIST_STACKING | tr -d ',' | tr ' ' '\n' | grep -E '^0x' |
    while read -r id; do
      [ $((id)) = "$WID" ] && echo game
      [ $((id)) = "$OTHER" ] && echo other
    done | tail -1
}

# settled_shot <name>: a switch reloads every picture before the game draws
# again; the screenshot waits for that.
settled_shot() {
  sleep 4
  shot "$1"
}

start_game "$GAME"
wait_mode full
xprop -id "$WID" _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE && fail "full screen is kept above other programs"
settled_shot wm-fullscreen
key alt+Return
wait_mode framed
settled_shot wm-framed
key alt+Return
wait_mode full

# Alt+Tab to the other program: it comes above the game; and back.
xdotool key alt+Tab
for _ in $(seq 1 50); do [ "$(topmost)" = other ] && break; sleep 0.1; done
[ "$(topmost)" = other ] || fail "after Alt+Tab the game still stands above the other program"
[ "$(xdotool getactivewindow)" = "$OTHER" ] || fail "after Alt+Tab the other program is not active"
settled_shot wm-alt-tab
xdotool key alt+Tab
for _ in $(seq 1 50); do [ "$(topmost)" = game ] && break; sleep 0.1; done
[ "$(topmost)" = game ] || fail "Alt+Tab did not bring the game back"
wait_mode full

# F11 switches like Alt+Enter.
key F11
wait_mode framed
key F11
wait_mode full

"$CLOSE" "$WID" || fail "could not send the close request"
wait_exit 0
echo "window manager test passed"
