#!/usr/bin/env bash
# run.sh BUILD_DIR: screenshots of every page and dialog of the wizard into
# BUILD_DIR/shots, under a private X server (Xvfb) and inside the test
# network, with simulated devices. Fails when a step of the UI script fails.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../../.." && pwd)
build=$(cd "$1" && pwd)
out=$build/shots
mkdir -p "$out"
rm -f "$out"/*.png

# A display of our own: Xvfb picks a free number and writes it to a pipe.
exec 3< <(Xvfb -displayfd 1 -screen 0 1024x768x24 -nolisten tcp 2>/dev/null)
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true' EXIT
read -r -t 20 number <&3 || { echo "shots: Xvfb did not start" >&2; exit 1; }

cd "$out"
# No browser is started here: the opener names no program, so the web
# button shows its message box.
DISPLAY=:$number VX_UI_SCRIPT=$here/road.ui VX_UI_TIMEOUT=30000 VX_OPENER=/nonexistent/opener \
    timeout 240 "$root/scripts/netrun" -- "$here/inner.sh" "$build" 12 > "$out/road.log" 2>&1 || {
    cat "$out/road.log" >&2
    exit 1
}
if grep -q "^ui: " "$out/road.log"; then
    cat "$out/road.log" >&2
    exit 1
fi
# The waiting box of every kind (the road shows only those that stay up).
DISPLAY=:$number VX_SHOT_DIR=$out "$build/tests/wizard_tests" \
    --gtest_filter='WaitingShots.*' > "$out/boxes.log" 2>&1 || {
    cat "$out/boxes.log" >&2
    exit 1
}
ls "$out"/*.png
