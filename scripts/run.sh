#!/usr/bin/env bash
# The main job: builds, then runs the example host vxwizard inside the private
# test network, where a handful of simulated devices answer. With a display
# the wizard is a real window for a person to use; without one a short UI
# script plays the user's part. The host prints the devices the user chose.
# Nothing leaves this machine: everything runs in network namespaces of its own.
#   scripts/run.sh            the wizard (DEVICES=N simulated devices, default 5)
#   scripts/run.sh search     the second example: vxsearch, a bare UDP search
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
dir=$here/build/normal
case ${1:-wizard} in
  wizard) host=vxwizard ;;
  search) host=vxsearch ;;
  *) echo "usage: scripts/run.sh [wizard|search]" >&2; exit 2 ;;
esac
"$here/scripts/deps.sh"
"$here/scripts/build.sh" "$dir"
exec "$here/scripts/netrun" -- "$here/scripts/main-job.sh" "$dir" "${DEVICES:-5}" "$host"
