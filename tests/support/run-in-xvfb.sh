#!/usr/bin/env bash
# Runs a command under a private virtual X display and exits with the command's own exit code.
#
#   run-in-xvfb.sh [-s "SERVER ARGS"] COMMAND [ARGS...]
#
# The X server picks a free display number itself (-displayfd), so runs in parallel never race for
# one, and nothing of the display outlives the command.
set -u
server_args="-screen 0 1024x768x24"
if [ "${1:-}" = "-s" ]; then
  server_args="$2"
  shift 2
fi
tmp=$(mktemp -d) || exit 90
xpid=
finish() {
  if [ -n "$xpid" ]; then
    kill "$xpid" 2>/dev/null
    wait "$xpid" 2>/dev/null
  fi
  rm -rf "$tmp"
}
trap finish EXIT

# shellcheck disable=SC2086
Xvfb -displayfd 3 -nolisten tcp $server_args 3>"$tmp/display" 2>"$tmp/server.log" &
xpid=$!
for _ in $(seq 1 200); do
  [ -s "$tmp/display" ] && break
  kill -0 "$xpid" 2>/dev/null || break
  sleep 0.05
done
display=$(head -n 1 "$tmp/display" 2>/dev/null)
if [ -z "$display" ]; then
  echo "run-in-xvfb: the virtual display did not start" >&2
  cat "$tmp/server.log" >&2
  exit 90
fi

DISPLAY=":$display" "$@"
status=$?
exit "$status"
