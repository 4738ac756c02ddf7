#!/usr/bin/env bash
# Inside the test network (run.sh): the simulated devices in their
# namespace, then the example host for two runs with the UI script.
set -eu
build=$1 count=$2
[ "${VX_NET_INSIDE:-}" = 1 ] || { echo "shots: run me through scripts/netrun" >&2; exit 2; }
sim=$build/sim/vxsim_run
nsenter --net="$VX_NET_DEVNS" "$sim" --devices "$count" >/dev/null &
simpid=$!
trap 'kill $simpid 2>/dev/null; wait $simpid 2>/dev/null || true' EXIT
sleep 0.5
"$build/tools/vxwizard" --runs 2
