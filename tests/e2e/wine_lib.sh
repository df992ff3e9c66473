# Helpers for running Windows programs under Wine (sourced after e2e_lib.sh).

# need_wine: skips the test (exit 77) on a machine without Wine.
need_wine() {
  if ! command -v wine >/dev/null; then
    echo "skipped: Wine is not installed (scripts/install-deps could not install it)"
    exit 77
  fi
}

# wine_prefix: a Wine prefix and home of the test's own in $WORK, with a
# virtual desktop: this X server has one display mode, and Wine's desktop
# lets the game set its 640x480 full-screen mode as on a Windows desktop.
# Whatever Wine's menu builder writes stays in that home.
wine_prefix() {
  export WINEPREFIX="$WORK/prefix" HOME="$WORK/home" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  mkdir -p "$HOME"
  # Everything Wine starts ends with the test, whatever happens.
  trap 'wineserver -k 2>/dev/null; rm -rf "$WORK"' EXIT
  wine wineboot -i >"$WORK/boot.log" 2>&1 || fail "wineboot: $(cat "$WORK/boot.log")"
  wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null 2>&1
  wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1024x768 /f >/dev/null 2>&1
  # The desktop is made as the next program starts, once this one's is gone.
  wineserver -w
}

# Wine makes the game's X window anew when the window changes mode: the
# window is looked up again each time.
geometry() {
  local id
  id=$(xdotool search --name '^Shooter$' 2>/dev/null | tail -1)
  [ -n "$id" ] && WID=$id
  xdotool getwindowgeometry --shell "$WID" 2>/dev/null |
    awk -F= '/^X=/{x=$2}/^Y=/{y=$2}/^WIDTH=/{w=$2}/^HEIGHT=/{h=$2}END{print x, y, w, h}'
}

# title_shown <shot>: the sky and the name of the title picture in the
# full-screen screenshot match TITLE_PICTURE, the picture the data was packed
# from, within what 16-bit pixels and JPEG decoding change.
title_shown() {
  read -r gx gy _ _ < <(geometry)
  /usr/bin/convert "$SHOTS/$1.png" -crop "640x200+$gx+$gy" +repage "$WORK/crop.png"
  /usr/bin/convert "$TITLE_PICTURE" -crop 640x200+0+0 +repage "$WORK/ref.png"
  local rmse
  rmse=$(/usr/bin/compare -metric RMSE "$WORK/crop.png" "$WORK/ref.png" null: 2>&1 | sed -E 's/.*\((.*)\).*/\1/')
  echo "title colours in $1: normalised RMSE $rmse"
  awk -v e="$rmse" 'BEGIN { exit !(e < 0.06) }'
}
