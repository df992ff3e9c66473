#!/usr/bin/env bash
# Runs a command on a virtual X server of its own: xvfb_run.sh [-a] [-s "SERVER ARGS"] COMMAND...
# The server picks a free display number itself and tells it (-displayfd), so
# test runs that start at the same moment never race for one number, and no
# program is handed a display whose server did not start. Local clients need
# no cookie; the server ends with the command, whose exit code this returns.
server_args=()
while [ $# -gt 0 ]; do
  case $1 in
    -a) shift ;;
    -s) read -r -a server_args <<<"$2"; shift 2 ;;
    *) break ;;
  esac
done
[ $# -gt 0 ] || { echo "usage: xvfb_run.sh [-a] [-s \"SERVER ARGS\"] COMMAND..." >&2; exit 2; }

number_file=$(mktemp)
# -noreset: the server would start over whenever its last client leaves, and
# a program started again at that moment may be refused the display.
Xvfb -displayfd 3 -nolisten tcp -noreset "${server_args[@]}" 3>"$number_file" >/dev/null 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; rm -f "$number_file"' EXIT
for _ in $(seq 1 300); do
  [ -s "$number_file" ] && break
  kill -0 "$server" 2>/dev/null || { echo "xvfb_run.sh: the X server did not start" >&2; exit 1; }
  sleep 0.1
done
number=$(tr -dc 0-9 <"$number_file")
[ -n "$number" ] || { echo "xvfb_run.sh: the X server told no display number" >&2; exit 1; }
export DISPLAY=":$number"
"$@"
