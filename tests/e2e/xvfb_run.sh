#!/usr/bin/env bash
# xvfb-run with a random first display number: several test runs on one
# machine otherwise race for the same free number, and the loser's programs
# get the other server and a cookie it refuses.
exec xvfb-run -n $((200 + RANDOM % 700)) "$@"
