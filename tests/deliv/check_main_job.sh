#!/usr/bin/env bash
# check_main_job.sh BUILD_DIR NETRUN: the main job (scripts/main-job.sh, in
# the test network) ends by itself whatever the display: none, one that does
# not answer, or a live one (an Xvfb of the check's own); and the wizard
# without a script, headless, gives up instead of waiting forever.
set -u
build=$1 netrun=$2
root=$(cd "$(dirname "$0")/../.." && pwd)
failures=0
check() { # check DESCRIPTION COMMAND...
    if "${@:2}"; then echo "ok: $1"; else echo "FAILED: $1"; failures=$((failures + 1)); fi
}
tmp=$(mktemp -d)
xvfb=
trap '[ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null; rm -rf "$tmp"' EXIT

# A display number nothing listens on.
dead=99
while [ -e "/tmp/.X11-unix/X$dead" ] || [ -e "/tmp/.X$dead-lock" ]; do dead=$((dead + 1)); done

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$tmp/display" >"$tmp/xvfb.log" 2>&1 &
xvfb=$!
for _ in $(seq 100); do
    [ -s "$tmp/display" ] && break
    sleep 0.05
done
live=:$(head -n1 "$tmp/display")

# main_job NAME DISPLAY [ENV...]: the main job with three devices; its exit
# status and output in $tmp/NAME.
main_job() {
    local name=$1 display=$2
    shift 2
    env -u DISPLAY -u VX_HEADLESS -u VX_UI_SCRIPT ${display:+DISPLAY=$display} "$@" \
        VX_UI_TIMEOUT=20000 timeout 180 "$netrun" -- "$root/scripts/main-job.sh" "$build" 3 \
        >"$tmp/$name" 2>&1
    echo $? >"$tmp/$name.rc"
}
has() { grep -q -- "$2" "$tmp/$1"; }
not_has() { ! grep -q -- "$2" "$tmp/$1"; }
ended() { [ "$(cat "$tmp/$1.rc")" = 0 ] || { cat "$tmp/$1"; false; }; }
# The host ends by itself and says by its status that the script failed.
failed() { [ "$(cat "$tmp/$1.rc")" = 3 ] || { cat "$tmp/$1"; false; }; }

# The script of the job plays the user whenever no display answers.
for c in "unset|" "dead|:$dead"; do
    name=${c%%|*} display=${c#*|}
    main_job "$name" "$display"
    check "display $name: the job ends well" ended "$name"
    check "display $name: the UI script is chosen" has "$name" "main-job: no display"
    check "display $name: the script's two devices are handed over" \
        has "$name" "vxwizard: run 1 handed over 2 device(s)"
    check "display $name: no script step failed" not_has "$name" "^ui: "
done

# A live display: real windows, no script chosen by the job (the check
# plays the user itself with the same script).
check "Xvfb started" [ -s "$tmp/display" ]
main_job live "$live" VX_UI_SCRIPT="$root/tools/vxwizard.ui"
check "live display: the job ends well" ended live
check "live display: no UI script chosen" not_has live "main-job: no display"
check "live display: the probe sees windows" \
    [ "$(DISPLAY=$live "$netrun" -- "$build/tools/vxdisplay")" = windows ]
check "live display: the devices are handed over" has live "vxwizard: run 1 handed over 2 device(s)"

# Headless and no script at all: the wizard gives up after the step timeout,
# a failure of the host's run.
start=$(date +%s)
env -u VX_UI_SCRIPT VX_HEADLESS=1 VX_UI_TIMEOUT=500 timeout 60 "$netrun" -- \
    "$build/tools/vxwizard" --runs 2 >"$tmp/none" 2>&1
echo $? >"$tmp/none.rc"
took=$(($(date +%s) - start))
check "no script: the host ends, failing (in ${took} s)" failed none
check "no script: it says why" has none "^ui: no script (VX_UI_SCRIPT)"
check "no script: both runs hand nothing over" has none "vxwizard: run 2 handed over 0 device(s)"

if [ $failures -ne 0 ]; then
    echo "check_main_job: $failures check(s) failed"
    exit 1
fi
echo "check_main_job: all checks passed"
