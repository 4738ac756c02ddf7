#!/usr/bin/env bash
# xvfb_run.sh PROGRAM [ARGS...]: runs PROGRAM with DISPLAY on an Xvfb of its
# own (Xvfb picks a free display number itself), stopped afterwards.
set -u
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$dir/display" >"$dir/log" 2>&1 &
pid=$!
for _ in $(seq 100); do
  [ -s "$dir/display" ] && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.05
done
if [ ! -s "$dir/display" ]; then
  echo "xvfb_run: Xvfb did not start" >&2
  cat "$dir/log" >&2
  kill "$pid" 2>/dev/null
  exit 1
fi
trap 'kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; rm -rf "$dir"' EXIT
DISPLAY=:$(head -n1 "$dir/display") VX_HEADLESS=0 "$@"
