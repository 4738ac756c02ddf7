#!/usr/bin/env bash
# Inside the test network: start the simulated devices in their namespace,
# then run the host (vxwizard or vxsearch) from the client's side.
set -eu
dir=$1 count=$2 host=${3:-vxwizard}
here=$(cd "$(dirname "$0")/.." && pwd)
[ "${VX_NET_INSIDE:-}" = 1 ] || { echo "main-job: run me through tests/net/netrun" >&2; exit 2; }
sim=$(find "$dir" -name vxsim_run -type f | head -n1)
prog=$(find "$dir" -name "$host" -type f -perm -u+x | head -n1)
nsenter --net="$VX_NET_DEVNS" "$sim" --devices "$count" >/dev/null &
simpid=$!
trap 'kill $simpid 2>/dev/null; wait $simpid 2>/dev/null || true' EXIT
sleep 0.5
if [ "$host" = vxwizard ]; then
  if [ -z "${DISPLAY:-}" ] || [ "${VX_HEADLESS:-}" = 1 ]; then
    # No display: a user's part played by a script, shown as it goes.
    echo "main-job: no display; a UI script plays the user (tools/vxwizard.ui)"
    export VX_HEADLESS=1 VX_UI_SCRIPT=${VX_UI_SCRIPT:-$here/tools/vxwizard.ui}
  fi
fi
"$prog"
