#!/usr/bin/env bash
# build.sh DIR [SANITIZER]: configures and builds into DIR (SANITIZER: address or thread).
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/deps.sh"
dir=$1 san=${2:-}
cmake -S "$here" -B "$dir" -G "Unix Makefiles" -DVX_SANITIZE="$san" >/dev/null
cmake --build "$dir" -j"$(nproc)"
