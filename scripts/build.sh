#!/usr/bin/env bash
# build.sh DIR [SANITIZER]: configures and builds into DIR (SANITIZER: address or thread).
# The packages it needs are installed by scripts/deps.sh (run.sh and test.sh
# run that first).
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
dir=$1 san=${2:-}
cmake -S "$here" -B "$dir" -G "Unix Makefiles" -DVX_SANITIZE="$san" >/dev/null
cmake --build "$dir" -j"$(nproc)"
