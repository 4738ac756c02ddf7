#!/usr/bin/env bash
# Inside the test network: start the simulated devices in their namespace,
# then search from the client's side and print what was found.
set -eu
dir=$1 count=$2
[ "${VX_NET_INSIDE:-}" = 1 ] || { echo "main-job: run me through tests/net/netrun" >&2; exit 2; }
sim=$(find "$dir" -name vxsim_run -type f | head -n1)
search=$(find "$dir" -name vxsearch -type f | head -n1)
nsenter --net="$VX_NET_DEVNS" "$sim" --devices "$count" &
simpid=$!
trap 'kill $simpid 2>/dev/null; wait $simpid 2>/dev/null || true' EXIT
sleep 0.5
"$search"
