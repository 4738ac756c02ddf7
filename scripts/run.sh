#!/usr/bin/env bash
# The main job: builds, then searches for devices inside the private test
# network, where a handful of simulated devices answer. Nothing leaves this
# machine: the search runs in a network namespace of its own.
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
dir=$here/build/normal
"$here/scripts/deps.sh"
"$here/scripts/build.sh" "$dir"
exec "$here/tests/net/netrun" -- "$here/scripts/main-job.sh" "$dir" "${DEVICES:-5}"
