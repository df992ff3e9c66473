#!/usr/bin/env bash
# How the real game starts and refuses to start, without any display: what it
# says and its exit code when there is nothing to show the window on, or when
# its file carries no data (the bare binary, a stripped copy). The install tree
# of BUILD keeps the data even when installed with --strip. Every program
# answers --help and --version and refuses what it does not understand.
GAME=$1
BARE=$2
BUILD=$3
TOOLS=$BUILD/tools
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
failures=0

# expect <code> <pattern> <command...>: runs the command (20 s at most) and
# checks its exit code and that stdout+stderr (as one text) match the
# extended regex.
expect() {
  local want=$1 pattern=$2
  shift 2
  timeout 20 "$@" >"$WORK/out" 2>&1
  local rc=$?
  if [ "$rc" != "$want" ] || ! grep -Ezq -- "$pattern" "$WORK/out"; then
    echo "FAIL: $* -> exit $rc (expected $want), output:" >&2
    sed 's/^/    /' "$WORK/out" >&2
    echo "    (expected to match: $pattern)" >&2
    failures=$((failures + 1))
  fi
}

# one_line: the last command wrote exactly one line.
one_line() {
  [ "$(wc -l <"$WORK/out")" = 1 ] && return 0
  echo "FAIL: more than one line:" >&2
  sed 's/^/    /' "$WORK/out" >&2
  failures=$((failures + 1))
}

# A display number nobody serves.
free_display() {
  local n=600
  while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
  echo ":$n"
}
NO_SERVER=$(free_display)

noenv=(env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER)
expect 1 'shooter: no display could be opened: neither DISPLAY nor WAYLAND_DISPLAY is set' "${noenv[@]}" "$GAME"
expect 1 "shooter: no display could be opened: the X server at DISPLAY=$NO_SERVER does not answer" \
  "${noenv[@]}" DISPLAY="$NO_SERVER" "$GAME"
expect 1 'shooter: no display could be opened: DISPLAY is not set' "${noenv[@]}" SDL_VIDEODRIVER=x11 "$GAME"
expect 1 "shooter: no display could be opened: the X server at DISPLAY=$NO_SERVER does not answer" \
  "${noenv[@]}" SDL_VIDEODRIVER=x11 DISPLAY="$NO_SERVER" "$GAME"

# The data check comes first: it needs no display.
NO_DATA='carries no game data.*stripping the file removes them'
expect 1 "$NO_DATA" "${noenv[@]}" "$BARE"
strip -o "$WORK/stripped" "$GAME"
expect 1 "$NO_DATA" "${noenv[@]}" "$WORK/stripped"
cmake --install "$BUILD" --prefix "$WORK/root" --strip >"$WORK/install.log" 2>&1 ||
  { cat "$WORK/install.log" >&2; exit 1; }
expect 1 'no display could be opened' "${noenv[@]}" "$WORK/root/bin/shooter"

# The command lines, answered before any display or data is needed.
for program in "$GAME" "$BARE" "$TOOLS/shooter-gen" "$TOOLS/shooter-pack" "$TOOLS/shooter-contact-sheet"; do
  name=$(basename "$program")
  [ "$name" = shooter_bare ] && name=shooter
  expect 0 "^Usage: $name .*--help .*--version " "${noenv[@]}" "$program" --help
  expect 0 "^$name [0-9]+\\.[0-9]+\\.[0-9]+" "${noenv[@]}" "$program" --version
  one_line
  expect 2 "^$name: unknown option '--frobnicate' \\(try '$name --help'\\)" "${noenv[@]}" "$program" --frobnicate
  one_line
done
cd "$WORK"
expect 2 "^shooter: unexpected argument 'extra'" "${noenv[@]}" "$GAME" extra
expect 2 "^shooter-gen: expects one FOLDER" "$TOOLS/shooter-gen"
expect 2 "^shooter-pack: expects FOLDER, GAME and OUTPUT" "$TOOLS/shooter-pack" gallery
expect 2 "^shooter-pack: --check expects one FOLDER" "$TOOLS/shooter-pack" --check
expect 2 "^shooter-contact-sheet: unknown part 'all'" "$TOOLS/shooter-contact-sheet" gallery all out.png
[ -e "$WORK/--help" ] && { echo "FAIL: shooter-gen --help made a folder" >&2; failures=$((failures + 1)); }

[ $failures = 0 ] || exit 1
echo "startup test passed"
