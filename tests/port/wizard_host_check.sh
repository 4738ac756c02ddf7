#!/bin/sh
# The example host's watch of standard error, on a stand-in wizard library:
# wizard_host_check.sh VXWIZARD STUBWIZ
set -u
host=$1 stub=$2
dir=$(mktemp -d)
sleeper=
trap '[ -n "$sleeper" ] && kill "$sleeper" 2>/dev/null; rm -rf "$dir"' EXIT
fail=0
check() { # check NAME EXPECTED ACTUAL
    if [ "$2" != "$3" ]; then
        printf 'FAIL %s\n--- expected\n%s\n--- got\n%s\n' "$1" "$2" "$3"
        fail=1
    fi
}

# A failure line of the UI script passes through and sets the status.
out=$(VXTEST_STUBWIZ=ui "$host" --library "$stub" 2>&1 >/dev/null)
check "ui status" 3 $?
check "ui output" "ui: line 1: click Nothing: no such component
vxwizard: the UI script reported a failure" "$out"

# A process that dies at once (as a sanitizer ends it after its report)
# still gets its last words out.
out=$(VXTEST_STUBWIZ=die "$host" --library "$stub" 2>&1 >/dev/null)
check "die status" 7 $?
check "die output" "stubwiz: the last words" "$out"

# A program the wizard started holds standard error on: the host ends all
# the same, and says how its run went.
start=$(date +%s)
VXTEST_STUBWIZ=spawn VXTEST_STUBWIZ_PID="$dir/pid" timeout 20 "$host" --library "$stub" \
    >"$dir/out" 2>&1
rc=$?
sleeper=$(cat "$dir/pid" 2>/dev/null)
check "spawn status" 0 $rc
check "spawn ends at once" 1 $(($(date +%s) - start < 10))
check "spawn output" "vxwizard: run 1 handed over 0 device(s)
vxwizard: 0 device(s) chosen" "$(cat "$dir/out")"
exit $fail
