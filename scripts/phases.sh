# shellcheck shell=bash
# Sourced by test.sh and run.sh: one line per phase (name, time, result),
# with its full output in a log file. The sourcing script sets $here, the
# repository.

# phase_time SECONDS: "41 s" or "3 min 05 s".
phase_time() {
  if [ "$1" -ge 60 ]; then
    printf '%d min %02d s' $(($1 / 60)) $(($1 % 60))
  else
    printf '%d s' "$1"
  fi
}

# phase_line NAME SECONDS RESULT
phase_line() {
  printf '%-15s %12s   %s\n' "$1" "$(phase_time "$2")" "$3"
}

# phase_build NAME DIR [SANITIZER]: configures and builds into DIR with its
# output in DIR/build.log; a failed build shows the end of that log.
phase_build() {
  local name=$1 dir=$2 san=${3:-} start rc=0
  mkdir -p "$dir"
  start=$(date +%s)
  # shellcheck disable=SC2154
  "$here/scripts/build.sh" "$dir" "$san" >"$dir/build.log" 2>&1 || rc=$?
  if [ $rc -ne 0 ]; then
    phase_line "$name" $(($(date +%s) - start)) "FAILED (log: $dir/build.log)"
    # The progress lines of make tell nothing about the failure.
    echo "--- end of $dir/build.log, without its progress lines"
    grep -v '^\[ *[0-9]*%\] \(Built target\|Building\|Linking\|Generating\)' "$dir/build.log" | tail -n 40
    return 1
  fi
  phase_line "$name" $(($(date +%s) - start)) "ok"
}
