#!/usr/bin/env bash
# The main job: builds, then searches for devices inside the private test
# network, where a handful of simulated devices answer. Nothing leaves this
# machine: the search runs in a network namespace of its own.
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
dir=$here/build/normal
"$here/scripts/build.sh" "$dir"
for t in vxsearch vxsim_run; do
  if ! find "$dir" -name "$t" -type f -perm -u+x | grep -q .; then
    echo "run: $t is not built yet; the main job needs the UDP library's search and the device simulator" >&2
    exit 1
  fi
done
exec "$here/tests/net/netrun" -- "$here/scripts/main-job.sh" "$dir" "${DEVICES:-5}"
