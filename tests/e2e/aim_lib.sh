# Aiming like a player who looks before shooting (sourced after e2e_lib.sh):
# figures that move are found as the change between quick screenshots, and a
# shot goes where such a figure stands at the moment of the click.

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

# grab_three: screenshots a, b and c one after the other; their moments go
# into A_AT, B_AT and C_AT.
grab_three() {
  grab a; A_AT=$GRABBED
  grab b; B_AT=$GRABBED
  grab c; C_AT=$GRABBED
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
# screenshots of grab_three. A blob is the change between two screenshots, so
# it shows the figure halfway between their moments.
ahead() {
  local span=$(( (C_AT - A_AT) / 2 )) gone=$(( $5 - (B_AT + C_AT) / 2 ))
  [ "$span" -gt 0 ] || span=1
  echo $(( $1 + ($1 - $3) * gone / span )) $(( $2 + ($2 - $4) * gone / span ))
}

# burst <x> <y> <px> <py>: four quick shots, each where the figure is by the
# clock at its click. The click reaches the game a moment after it is sent;
# that moment is longer on a busy machine, so the shots guess it differently.
# The magazine is refilled before every tenth shot; SHOTS_FIRED counts them.
SHOTS_FIRED=0
burst() {
  local late tx ty
  for late in 30000 0 80000 150000; do
    if [ "$SHOTS_FIRED" -gt 0 ] && [ $((SHOTS_FIRED % 10)) = 0 ]; then xdotool click 3; fi
    read -r tx ty < <(ahead "$@" $(( $(micros) + late )))
    xdotool mousemove "$tx" "$ty" click 1
    SHOTS_FIRED=$((SHOTS_FIRED + 1))
  done
}
