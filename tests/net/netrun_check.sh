#!/usr/bin/env bash
# netrun_check.sh NETRUN PROBE: the test network works and stays private.
# A listener in the caller's namespace (it only listens) must see none of
# the broadcasts made inside; the runner passes exit codes through, exports
# its settings, and refuses to set up anything in a namespace it did not make.
set -u
netrun=$1 probe=$2
failures=0
check() { # check DESCRIPTION COMMAND...
    if "${@:2}"; then echo "ok: $1"; else echo "FAILED: $1"; failures=$((failures + 1)); fi
}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

nonce=vx$$x$RANDOM$RANDOM
"$probe" listen "$nonce" 2500 9998 9999 >"$tmp/outer" 2>"$tmp/outer.err" &
listener=$!
for ((i = 0; i < 200; i++)); do
    grep -q ready "$tmp/outer" 2>/dev/null && break
    sleep 0.01
done
check "outer listener started" grep -q ready "$tmp/outer"

start=$(date +%s%N)
"$netrun" -- "$probe" send "$nonce"
rc=$?
elapsed=$((($(date +%s%N) - start) / 1000000))
check "broadcast reached the devices' side only (probe exit $rc)" [ $rc -eq 0 ]
echo "netrun with the probe took ${elapsed} ms"

wait $listener
check "outer listener ran" [ $? -eq 0 ]
seen=$(tail -n1 "$tmp/outer")
check "the caller's namespace received none of it (saw $seen)" [ "$seen" = 0 ]

# The listener does count what reaches it (shown inside a namespace).
got=$("$netrun" -- sh -c '"$1" listen "$2" 700 9998 & sleep 0.3; "$1" loopback "$2" 9998; wait' sh "$probe" "$nonce" | tail -n1)
check "the listener counts a datagram that reaches it (saw $got)" [ "$got" = 1 ]

"$netrun" -- sh -c 'exit 7'
check "exit code passed through" [ $? -eq 7 ]

env_out=$("$netrun" -- sh -c 'echo "$VX_NET_INSIDE|$VX_NET_CLIENT_ADDR|$VX_NET_DEVICE_PREFIX|$VX_NET_DEVICE_COUNT|${VX_NETRUN_STAGE:-}"; test -e "$VX_NET_DEVNS"')
check "settings exported ($env_out)" [ "$env_out" = "1|10.200.0.1|10.200.1.|250|" ]

start=$(date +%s%N)
"$netrun" -- true
elapsed=$((($(date +%s%N) - start) / 1000000))
echo "netrun -- true took ${elapsed} ms"
check "netrun is fast (${elapsed} ms)" [ $elapsed -lt 3000 ]

# Reaching the inner stage in a namespace it did not just make (the client's
# side here, or the host's) must refuse and never run the command.
"$netrun" -- env VX_NETRUN_STAGE=inner "$netrun" -- touch "$tmp/ran" 2>"$tmp/refuse.err"
rc=$?
check "inner stage in the caller's namespace refuses with 2 (got $rc)" [ $rc -eq 2 ]
check "and says why" grep -q "not a new network namespace" "$tmp/refuse.err"
"$netrun" -- sh -c 'VX_NETRUN_STAGE=inner VX_NETRUN_OUTER_NS=other "$1" -- touch "$2"' \
    sh "$netrun" "$tmp/ran" 2>"$tmp/refuse.err"
rc=$?
check "inner stage in a namespace already in use refuses with 2 (got $rc)" [ $rc -eq 2 ]
check "and says why" grep -q "already in use" "$tmp/refuse.err"
check "neither ran the command" [ ! -e "$tmp/ran" ]

"$netrun" 2>/dev/null
check "no command: exit 2" [ $? -eq 2 ]

if [ $failures -ne 0 ]; then
    echo "netrun_check: $failures check(s) failed"
    exit 1
fi
echo "netrun_check: all checks passed"
