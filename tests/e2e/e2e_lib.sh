# Helpers for driving the game under a virtual X server (sourced by the scripts).
set -u

fail() { echo "FAIL: $*" >&2; [ -n "${GAME_PID:-}" ] && kill "$GAME_PID" 2>/dev/null; exit 1; }

# The scratch folder goes when the script ends, however it ends.
trap 'rm -rf "$WORK"' EXIT

# The highscore table is kept in the scratch folder, never in the player's own.
export XDG_DATA_HOME="$WORK/data"

# launch_game <binary>: starts the game and waits up to 30 seconds for its
# window; sets GAME_PID and WID (empty when none appeared).
launch_game() {
  "$1" >"$WORK/game.log" 2>&1 &
  GAME_PID=$!
  WID=""
  local deadline=$((SECONDS + 30))
  while [ $SECONDS -lt $deadline ]; do
    WID=$(xdotool search --name '^Shooter$' 2>/dev/null | head -1 || true)
    [ -n "$WID" ] && return 0
    kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended before its window appeared: $(cat "$WORK/game.log")"
    sleep 0.1
  done
}

# start_game <binary>: starts the game, waits for its window, sets GAME_PID and WID.
start_game() {
  launch_game "$1"
  if [ -z "$WID" ]; then
    echo "no window after 30 s; windows on $DISPLAY:" >&2
    xdotool search --name '.' getwindowname %@ >&2 2>/dev/null || true
    ps -o pid,stat,etime,wchan:30,cmd -p "$GAME_PID" >&2 || true
    cat "$WORK/game.log" >&2
    kill "$GAME_PID" 2>/dev/null
    wait "$GAME_PID" 2>/dev/null
    echo "starting once more" >&2
    launch_game "$1"
  fi
  [ -n "$WID" ] || fail "no window appeared"
  sleep 0.5
  focus_game
}

# focus_game: the pointer over the window and the keyboard focus on it, as a
# player sitting in front of it has them (there is no window manager here).
focus_game() {
  read -r gx gy gw gh < <(geometry)
  xdotool mousemove $((gx + gw / 2)) $((gy + gh / 2))
  xdotool windowfocus "$WID" 2>/dev/null || true
}

# key <keys>: a key press into the game window.
key() {
  focus_game
  xdotool key "$@"
}

# geometry: prints "X Y W H" of the game window.
geometry() {
  xdotool getwindowgeometry --shell "$WID" | awk -F= '/^X=/{x=$2}/^Y=/{y=$2}/^WIDTH=/{w=$2}/^HEIGHT=/{h=$2}END{print x, y, w, h}'
}

# wait_window <X> <Y> <W> <H>: waits until the window stands there with that
# size; "-" takes any value (a switch reloads every picture, which takes a
# while in the sanitizer build).
wait_window() {
  local want=("$@") got
  for _ in $(seq 1 300); do
    read -r -a got < <(geometry)
    local ok=1
    for i in 0 1 2 3; do [ "${want[i]}" = - ] || [ "${want[i]}" = "${got[i]}" ] || ok=0; done
    [ $ok = 1 ] && return 0
    sleep 0.1
  done
  fail "window is $(geometry), expected $*"
}

# wait_geometry <W> <H>: waits until the window has that size.
wait_geometry() { wait_window - - "$1" "$2"; }

# wait_place <X> <Y>: waits until the window stands there.
wait_place() { wait_window "$1" "$2" - -; }

# wait_exit <code>: waits for the game to end with that exit code.
wait_exit() {
  for _ in $(seq 1 300); do
    if ! kill -0 "$GAME_PID" 2>/dev/null; then
      wait "$GAME_PID"
      local rc=$?
      [ "$rc" = "$1" ] || fail "exit code $rc, expected $1: $(cat "$WORK/game.log")"
      GAME_PID=""
      return 0
    fi
    sleep 0.1
  done
  fail "the game did not end"
}

shot() { /usr/bin/import -window root "$SHOTS/$1.png" || fail "screenshot $1"; }

# escape_out: Escape until the program ends (title -> highscore -> credits -> end).
escape_out() {
  for _ in 1 2 3 4; do
    kill -0 "$GAME_PID" 2>/dev/null || return 0
    key Escape
    sleep 0.7
  done
}

# differs <a> <b> <geometry>: the two screenshots differ inside the crop.
differs() {
  local n
  n=$(/usr/bin/compare -metric AE -fuzz 8% "$SHOTS/$1.png[$3]" "$SHOTS/$2.png[$3]" null: 2>&1 |
      awk '{ printf "%d", $1 }')
  [ "$n" -gt 50 ]
}

# The picture (640x480) lies centred in the window at a whole factor or with
# bars: map picture points to screen points.
picture_point() {
  read -r gx gy gw gh < <(geometry)
  local s=$(( gw / 640 < gh / 480 ? gw / 640 : gh / 480 ))
  local ox=$(( gx + (gw - 640 * s) / 2 )) oy=$(( gy + (gh - 480 * s) / 2 ))
  echo $(( ox + $1 * s )) $(( oy + $2 * s ))
}
picture_crop() {  # picture_crop x y w h -> an ImageMagick crop in screen pixels
  read -r gx gy gw gh < <(geometry)
  local s=$(( gw / 640 < gh / 480 ? gw / 640 : gh / 480 ))
  local ox=$(( gx + (gw - 640 * s) / 2 )) oy=$(( gy + (gh - 480 * s) / 2 ))
  echo "$(( $3 * s ))x$(( $4 * s ))+$(( ox + $1 * s ))+$(( oy + $2 * s ))"
}

# The highscore board's scores column out to the right edge: no score or
# cursor blinks there, and the curtain uncovers it last. The row takes keys
# only once the last column is up: on a slow machine a column can miss its
# turn and go round once more, so the edge must stand still too.
board_scores() { picture_crop 340 80 300 350; }

# settle <shot> <tries> <times> <same> <failure>: screenshots <shot> every
# half second until `<same> <shot> <shot>-next` holds <times> times in a row,
# keeping the last screenshot as <shot>; fails with <failure> after <tries>.
settle() {
  local still=0
  shot "$1"
  for _ in $(seq 1 "$2"); do
    sleep 0.5
    shot "$1-next"
    if "$4" "$1" "$1-next"; then still=$((still + 1)); else still=0; fi
    mv "$SHOTS/$1-next.png" "$SHOTS/$1.png"
    [ $still -ge "$3" ] && return 0
  done
  fail "$5"
}

# wait_board <covered> <name>: waits until the board stands still and differs
# from the picture the curtain covers (the curtain is gone), and keeps it as
# the screenshot <name>. Frames under the sanitizers can be slow: no fixed wait.
wait_board() {
  COVERED=$1
  settle "$2" 60 2 board_settled "the board did not appear"
}
board_settled() { ! differs "$1" "$2" "$(board_scores)" && differs "$COVERED" "$2" "$(board_scores)"; }

mouse_to() { xdotool mousemove $(picture_point "$1" "$2"); }
click_at() { mouse_to "$1" "$2"; sleep 0.2; xdotool click 1; }

# wait_still <shot>: the loading screen colours the title in, and the title
# then stands still: waits (up to a minute) until three screenshots in a row
# are the same, keeping the last as <shot>.
wait_still() { settle "$1" 120 3 picture_same "the picture did not come to rest ($1)"; }
picture_same() { ! differs "$1" "$2" "$(picture_crop 0 0 640 480)"; }

# wait_shown <shot> <check>: screenshots until `<check> <shot>` holds, for up
# to 20 seconds (loading colours the picture in first).
wait_shown() {
  for _ in $(seq 1 40); do
    shot "$1"
    "$2" "$1" && return 0
    sleep 0.5
  done
  fail "$2 does not hold for the screen ($1)"
}
