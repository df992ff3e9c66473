#!/usr/bin/env bash
# check-seam against small trees: every spelling of a platform header in game
# code is caught, and so is a process-wide hook; the same lines in a backend
# folder are not, and the real tree passes.
set -uo pipefail
CHECK=$1
REAL_SRC=$2
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
failures=0

tree() {  # tree FILE LINE: a fresh tree whose FILE holds LINE beside clean code
  rm -rf "$WORK/src"
  mkdir -p "$WORK/src/world" "$WORK/src/platform/sdl" "$(dirname "$WORK/src/$1")"
  printf '#include <cstdint>\n#include "platform/video_system.h"\n' >"$WORK/src/world/clean.cpp"
  printf '%s\n' "$2" >>"$WORK/src/$1"
}

expect() {  # expect CODE FILE LINE
  tree "$2" "$3"
  "$CHECK" "$WORK/src" >/dev/null 2>&1
  local got=$?
  if [ "$got" != "$1" ]; then
    echo "FAIL: '$3' in $2 gave $got, expected $1"
    failures=$((failures + 1))
  fi
}

while IFS= read -r line; do
  expect 1 world/figure.cpp "$line"
done <<'LINES'
#include <SDL.h>
#include "SDL.h"
#include <SDL2/SDL.h>
#  include   <SDL_video.h>
#include<SDL2/SDL_audio.h>
#include <sdl.h>
#include <X11/Xlib.h>
#include <windows.h>
#include <Windows.h>
#include "WINDOWS.H"
#include <ddraw.h>
#include <emscripten.h>
#include <emscripten/html5.h>
#include <unistd.h>
#include <sys/stat.h>
#include "platform/sdl/sdl_window_system.h"
#include "../platform/win32/win32_windows.h"
#include "platform/posix/file_key_value_store.h"
#include_next <SDL.h>
LINES
expect 1 shell/game.h '#include <SDL.h>'
expect 1 platform/clock.cpp '#include <windows.h>'
expect 1 platform/program.h '#include "platform/sdl/sdl_backend.h"'

# Process-wide hooks in game code, but not an instance's own hook.
expect 1 platform/clock.h 'void setTickSource(std::function<std::uint32_t()> source);'
expect 1 platform/message_box.cpp 'void setMessageBoxSink(Sink s) { sink() = std::move(s); }'
expect 1 shell/application.h '    static Application* current_;'
expect 0 replay/procedure_gate.h '    void setHook(Hook hook);'
expect 0 platform/win32/win32_window_system.h '    static Win32WindowSystem* current_;'

# Backends may include their platform; comments and text are not includes.
expect 0 platform/sdl/sdl_thing.cpp '#include <SDL.h>'
expect 0 world/figure.cpp '// draws like <SDL.h> would, without it'
expect 0 world/figure.cpp '#include "world/sdl_free_name.h"'

"$CHECK" "$REAL_SRC" >/dev/null || { echo "FAIL: the game's own sources break the seam"; failures=$((failures + 1)); }

[ "$failures" = 0 ] && echo "seam: every case as expected"
exit $((failures > 0))
