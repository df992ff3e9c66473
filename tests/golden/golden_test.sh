#!/usr/bin/env bash
# Replays every golden round of this folder with one program and compares the
# line that sums the replay up with the one kept beside the recording: the
# same rounds, scores, names, frames and game time, and every checkpoint of
# the recorded game's state matched on the way.
#   golden_test.sh linux GAME FOLDER
#   golden_test.sh wine SHOOTER_EXE FOLDER
set -u
KIND=$1
PROGRAM=$2
FOLDER=$3
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

case $KIND in
  linux) replay() { "$PROGRAM" --replay "$1" --fast --summary "$2" >"$WORK/out.log" 2>&1; } ;;
  wine)
    command -v wine >/dev/null || { echo "skipped: Wine is not installed"; exit 77; }
    . "$(dirname "$0")/../e2e/e2e_lib.sh"
    . "$(dirname "$0")/../e2e/wine_lib.sh"
    wine_prefix
    cp "$PROGRAM" "$WORK/shooter.exe"
    # Wine takes Windows paths; the files sit in the prefix's reach through Z:.
    replay() { timeout 900 wine "$WORK/shooter.exe" --replay "Z:$1" --fast --summary "Z:$2" >"$WORK/out.log" 2>&1; }
    ;;
  *) fail "unknown kind $KIND" ;;
esac
[ -f "$PROGRAM" ] || fail "$PROGRAM is missing"

count=0
for recording in "$FOLDER"/*.rec; do
  name=$(basename "$recording" .rec)
  expected="$FOLDER/$name.summary"
  [ -f "$expected" ] || fail "$name: no $name.summary beside the recording"
  start=$SECONDS
  replay "$recording" "$WORK/$name.summary"
  code=$?
  [ -f "$WORK/$name.summary" ] || fail "$name: no summary written (exit code $code): $(cat "$WORK/out.log")"
  [ "$code" = 0 ] || fail "$name: exit code $code: $(cat "$WORK/$name.summary") $(cat "$WORK/out.log")"
  cmp -s "$WORK/$name.summary" "$expected" || fail "$name: the replay sums up as
$(cat "$WORK/$name.summary")
where the golden round says
$(cat "$expected")"
  echo "$name: $(cat "$expected") ($((SECONDS - start)) s)"
  count=$((count + 1))
done
[ $count -gt 0 ] || fail "no golden rounds in $FOLDER"
echo "$count golden rounds replayed by the $KIND program as recorded"
