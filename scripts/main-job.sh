#!/usr/bin/env bash
# main-job.sh BUILD_DIR COUNT [HOST], inside the test network: starts COUNT
# simulated devices in their namespace, waits until they are ready, then runs
# the host from the client's side: vxwizard (default) or vxsearch.
set -eu
dir=$1 count=$2 host=${3:-vxwizard}
here=$(cd "$(dirname "$0")/.." && pwd)
[ "${VX_NET_INSIDE:-}" = 1 ] || { echo "main-job: run me through scripts/netrun" >&2; exit 2; }
sim=$dir/sim/vxsim_run
prog=$dir/tools/$host
probe=$dir/tools/vxdisplay
for p in "$sim" "$prog" "$probe"; do
  [ -x "$p" ] || { echo "main-job: $p is not built" >&2; exit 1; }
done

# The simulator says "N devices ready" once every device answers; its
# device list is shown as it comes.
exec 3< <(exec nsenter --net="$VX_NET_DEVNS" "$sim" --devices "$count" 2>&1)
simpid=$!
trap 'kill $simpid 2>/dev/null; wait $simpid 2>/dev/null || true' EXIT
ready=0
while IFS= read -r -t 20 line <&3; do
  echo "$line"
  case $line in *" devices ready") ready=1; break ;; esac
done
[ $ready = 1 ] || { echo "main-job: the simulator did not get ready" >&2; exit 1; }

# No display, or one that does not answer (asked here, inside the test
# network, as the wizard itself will): a user's part played by a script,
# shown as it goes.
if [ "$host" = vxwizard ] && ! "$probe" >/dev/null; then
  echo "main-job: no display answers; a UI script plays the user (tools/vxwizard.ui)"
  export VX_HEADLESS=1 VX_UI_SCRIPT=${VX_UI_SCRIPT:-$here/tools/vxwizard.ui}
fi
"$prog"
