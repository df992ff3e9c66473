#!/usr/bin/env bash
# The highscore table across runs of the real game, as a player meets it: a
# short round of the scoring test gallery, in which every shot hits, a name
# typed into the row the score brings and Enter; the next start shows it on
# the board; SIGTERM in the middle of a round ends the game with exit code 0
# and the table saved; a table edited outside the game gives way to the
# built-in rows.
GAME=$1
SHOTS=$2
WORK=$(mktemp -d)
mkdir -p "$SHOTS"
. "$(dirname "$0")/e2e_lib.sh"

if [ -e /var/games/shooter ]; then
  echo "skipped: this machine has a shared highscore folder, /var/games/shooter, which the game would use"
  exit 77
fi

# The scoring gallery's table.
NAME=E2Etable
STORE="$XDG_DATA_HOME/shooter/Software/Marrowdale/$NAME.values"

# The names column of the board, away from the blinking score at the bottom.
names() { picture_crop 40 80 300 350; }
# show_board <name>: from the title screen to the uncovered table.
show_board() {
  shot "$1-covered"
  key Escape
  sleep 3
  wait_board "$1-covered" "$1"
}

# 1. The built-in board; then a round: shots across the view while the clock
# runs, and a name typed into the row the score brings.
start_game "$GAME"
sleep 4
show_board board-builtin
key Return
sleep 1
click_at 320 240
# Two seconds in, the figures cover the view.
sleep 2
ROUND_START=$SECONDS
i=0
while [ $((SECONDS - ROUND_START)) -lt 5 ]; do
  click_at $((40 + (i * 97) % 560)) $((120 + (i * 53) % 260))
  i=$((i + 1))
  [ $((i % 10)) = 0 ] && xdotool click 3
done
shot round-end
# The clock runs out (0:00 shows for a second), then the curtain takes 2.5 s.
sleep 4
wait_board round-end board-first
focus_game
xdotool type --delay 80 Robin
key Return
sleep 0.5
shot board-typed
escape_out
wait_exit 0
[ -f "$STORE" ] || fail "the table was not stored when the game ended"
SCORE=$(grep -a -m1 -E '^Robin, [0-9]+$' "$STORE" | sed -E 's/.*, //')
[ -n "$SCORE" ] || fail "the typed name is not in the stored table: $(grep -a ', ' "$STORE")"
[ "$SCORE" -gt 0 ] || fail "the round scored nothing"
echo "the round scored $SCORE after $i shots: the typed name is in the table"

# 2. Start again: the name is on the board. Then SIGTERM during a round.
start_game "$GAME"
sleep 4
show_board board-kept
differs board-typed board-kept "$(names)" && fail "the board differs from the one the name was typed into"
differs board-first board-kept "$(names)" || fail "the stored name is not on the board"
key Return
sleep 1
click_at 320 240
sleep 1
BEFORE=$(stat -c %y "$STORE")
kill -TERM "$GAME_PID"
wait_exit 0
[ "$(stat -c %y "$STORE")" != "$BEFORE" ] || fail "SIGTERM did not save the table"
grep -qa "^Robin, " "$STORE" || fail "the name was lost on SIGTERM"

# 3. One digit changed outside the game: the built-in rows come back.
sed -i 's/^Quillon, 900$/Quillon, 901/' "$STORE"
grep -qa "^Quillon, 901$" "$STORE" || fail "could not edit the stored table"
start_game "$GAME"
sleep 4
show_board board-edited
differs board-kept board-edited "$(names)" || fail "the edited table is still on the board"
differs board-builtin board-edited "$(names)" && fail "the board does not show the built-in rows"
escape_out
wait_exit 0
grep -qa "^Quillon, 900$" "$STORE" || fail "the built-in rows were not stored again"
grep -qa "Robin" "$STORE" && fail "the edited table's rows survived"
echo "highscore test passed"
