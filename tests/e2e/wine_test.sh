#!/usr/bin/env bash
# The Windows program under Wine, on its own Wine prefix and home: the window
# opens with the title picture in the right colours, Alt+Enter goes to the
# framed window and back to full screen with the picture kept, a click starts a
# short round of the scoring test gallery, in which every shot hits, a name
# goes into the row the score brings, Escape twice and a click end the program
# with exit code 0, and the table is in Wine's registry with the typed name
# and the check value the Linux game computes for it (Windows' own MD5
# against libmd's).
PACK=$1
GALLERY=$2
BARE_EXE=$3
SHOTS=$4
SEED=$5
WORK=$(mktemp -d)
mkdir -p "$SHOTS"
. "$(dirname "$0")/e2e_lib.sh"
. "$(dirname "$0")/wine_lib.sh"

need_wine
[ -f "$BARE_EXE" ] || fail "$BARE_EXE is missing: make windows builds it"

wine_prefix

# The scoring gallery's table.
NAME=E2Etable
"$PACK" "$GALLERY" "$BARE_EXE" "$WORK/shooter.exe" >"$WORK/pack.log" 2>&1 || fail "packing: $(cat "$WORK/pack.log")"
printf '#!/bin/sh\nexec wine "%s"\n' "$WORK/shooter.exe" >"$WORK/run-game"
TITLE_PICTURE=$GALLERY/screens/title.jpg
chmod +x "$WORK/run-game"

# mean_colour <image> [crop]: "R G B" averages, 0 to 255.
mean_colour() {
  /usr/bin/convert "$1" ${2:+-crop "$2" +repage} -resize 1x1\! -depth 8 txt:- |
    sed -nE 's/.*srgba?\(([0-9]+),([0-9]+),([0-9]+).*/\1 \2 \3/p'
}
# framed_title_shown <shot>: the framed window, whose frame and borders the
# system draws, shows the title picture's colours on average below its caption.
framed_title_shown() {
  read -r gx gy gw gh < <(geometry)
  local got want caption
  # The caption first: until it is drawn the window is still the borderless one.
  /usr/bin/convert "$SHOTS/$1.png" -crop "600x16+$((gx + 20))+$((gy + 2))" +repage "$WORK/crop.png"
  /usr/bin/convert "$GALLERY/screens/title.jpg" -crop 600x16+20+2 +repage "$WORK/ref.png"
  caption=$(/usr/bin/compare -metric RMSE "$WORK/crop.png" "$WORK/ref.png" null: 2>&1 | sed -E 's/.*\((.*)\).*/\1/')
  awk -v e="$caption" 'BEGIN { exit !(e > 0.15) }' || return 1
  got=$(mean_colour "$SHOTS/$1.png" "$((gw - 16))x$((gh - 48))+$((gx + 8))+$((gy + 40))")
  want=$(mean_colour "$GALLERY/screens/title.jpg" "624x440+8+32")
  echo "title colours in $1: mean $got, the picture's $want"
  awk -v g="$got" -v w="$want" 'BEGIN { split(g, a, " "); split(w, b, " ");
    for (i = 1; i <= 3; i++) { d = a[i] - b[i]; if (d < -12 || d > 12) exit 1 } }'
}
# desktop_is <W> <H>: waits up to 20 seconds for Wine's desktop to have that
# size: 640x480 while the game holds the screen, the size it was given while
# the game is a framed window. Sets DESKTOP to the size last seen.
desktop_is() {
  local id
  for _ in $(seq 1 100); do
    id=$(xdotool search --name 'Wine desktop$' 2>/dev/null | head -1)
    DESKTOP=$(xdotool getwindowgeometry "$id" 2>/dev/null | sed -nE 's/.*Geometry: ([0-9]+x[0-9]+).*/\1/p')
    [ "$DESKTOP" = "$1x$2" ] && return 0
    kill -0 "$GAME_PID" 2>/dev/null || return 1
    sleep 0.2
  done
  return 1
}
# wait_desktop <W> <H>: Wine's desktop has that size, or the test fails.
wait_desktop() {
  desktop_is "$@" && return 0
  local state="the game runs"
  kill -0 "$GAME_PID" 2>/dev/null || state="the game has ended: $(cat "$WORK/game.log")"
  fail "Wine's desktop is ${DESKTOP:-not there}, expected $1x$2 ($state)"
}
wait_title() {
  for _ in $(seq 1 40); do
    shot "$1"
    ${2:-title_shown} "$1" && return 0
    sleep 0.5
  done
  fail "the title picture is not shown ($1)"
}

START=$SECONDS
start_game "$WORK/run-game"
# In rare runs on a busy machine Wine's start under a new prefix went wrong
# before anything showed: once the program ended before its window appeared,
# once its desktop never showed. When the program has ended here, its log says
# why and it is started once more; an end later on still fails the test.
if ! desktop_is 640 480 && ! kill -0 "$GAME_PID" 2>/dev/null; then
  echo "the program ended as it started: $(cat "$WORK/game.log"); starting it once more" >&2
  wineserver -w
  start_game "$WORK/run-game"
fi
wait_desktop 640 480
wait_title wine-title

# Alt+Enter: the framed window, then full screen again, each with its picture.
key alt+Return
wait_desktop 1024 768
wait_title wine-framed framed_title_shown
key alt+Return
wait_desktop 640 480
wait_title wine-fullscreen-again

# A round: shots across the view while the clock runs; two seconds in, the
# figures cover it.
click_at 320 240
sleep 2
shot wine-round
differs wine-title wine-round "$(picture_crop 0 0 640 480)" || fail "the click did not start a round"
ROUND_START=$SECONDS
i=0
while [ $((SECONDS - ROUND_START)) -lt 5 ]; do
  click_at $((40 + (i * 97) % 560)) $((120 + (i * 53) % 260))
  i=$((i + 1))
done
# The clock runs out, the curtain falls, the name is typed; it may take a
# while to show (an empty name's cursor stands left of the names column).
shot wine-round-end
sleep 4
wait_board wine-round-end wine-board-empty
focus_game
xdotool type --delay 80 Wine
named=0
for _ in $(seq 1 60); do
  sleep 0.5
  shot wine-board-named
  differs wine-board-empty wine-board-named "$(picture_crop 60 80 280 350)" && { named=1; break; }
done
[ $named = 1 ] || fail "the typed name does not show on the board after 30 s"
# The rest of the name comes in order before the Return.
sleep 2
key Return
sleep 1
shot wine-board
# Escape twice and a click: to the credits and out.
key Escape
sleep 1.5
key Escape
sleep 1.5
kill -0 "$GAME_PID" 2>/dev/null && { click_at 320 240; }
wait_exit 0

# Wine writes its registry files when its server ends.
wineserver -w
grep -qi "Software\\\\\\\\Marrowdale\\\\\\\\$NAME" "$WINEPREFIX/system.reg" "$WINEPREFIX/user.reg" ||
  fail "the table's key is not in Wine's registry"
grep -A3 -i "Marrowdale\\\\\\\\$NAME\]" "$WINEPREFIX/system.reg" "$WINEPREFIX/user.reg" | grep -q '"highscore"=' ||
  fail "the table is not in Wine's registry"
# The same rows stored by the Linux game's own code carry the same check value.
REG_KEY=$(grep -h -A4 -i "Marrowdale\\\\\\\\$NAME\]" "$WINEPREFIX/system.reg" "$WINEPREFIX/user.reg")
REG_CHECK=$(echo "$REG_KEY" | sed -nE 's/^"check"=hex:(.*)$/\1/p' | tr -d ',')
mapfile -t ROWS < <(echo "$REG_KEY" | sed -nE 's/^"highscore"="(.*)"$/\1/p' | sed 's/\\n/\n/g' |
  sed -nE 's/^(.*), ([0-9]+)$/\1:\2/p')
[ ${#ROWS[@]} -gt 0 ] || fail "no rows in the stored table: $REG_KEY"
"$SEED" "$WORK/linux-store" "$NAME" "${ROWS[@]}" || fail "the Linux game could not store the rows"
LINUX_CHECK=$(grep -a -A1 '^check binary 16$' "$WORK/linux-store/Software/Marrowdale/$NAME.values" | tail -1)
echo "check value: $REG_CHECK in Wine's registry, $LINUX_CHECK from the Linux game"
[ -n "$REG_CHECK" ] && [ "$REG_CHECK" = "$LINUX_CHECK" ] || fail "the Windows program's check value differs"
SCORE=$(printf '%s\n' "${ROWS[@]}" | sed -nE 's/^Wine:([0-9]+)$/\1/p' | head -1)
[ -n "$SCORE" ] || fail "the typed name is not in the stored table: ${ROWS[*]}"
[ "$SCORE" -gt 0 ] || fail "the round scored nothing"
echo "the round scored $SCORE after $i shots: the typed name is in the stored table"
echo "wine test passed in $((SECONDS - START)) s"
