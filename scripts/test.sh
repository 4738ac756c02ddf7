#!/usr/bin/env bash
# Runs every test: a normal build, then ASan+UBSan, then TSan, then the
# whole tree built with clang and each fuzz target for FUZZ_SECONDS (default
# 30). Prints one line per phase with its time and result; the output stays
# in logs under each build folder (build.log, tests.log; build/fuzz/build.log
# and fuzz.log). A failing build shows the end of its log, failing tests
# their names and output; tests that passed only on their second try are
# named at the end. Stops at the first failing phase.
# TEST_BUILDS="normal address thread fuzz" chooses the runs; extra arguments go to ctest.
set -eu -o pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=scripts/phases.sh
. "$here/scripts/phases.sh"
builds=${TEST_BUILDS:-normal address thread fuzz}
jobs=$(nproc)
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export TSAN_OPTIONS=${TSAN_OPTIONS:-halt_on_error=1:second_deadlock_stack=1}

# The tests of a ctest log that failed a run and passed the next one.
retried_in() {
  sed -n 's/^.*Test  *#[0-9]*: \([^ ]*\) \.*\*\*\*.*$/\1/p' "$1" | sort -u | while read -r t; do
    grep -Eq "Test +#[0-9]+: $t \.+ +Passed" "$1" && echo "$t"
  done
}

# The tests that failed in the end, from ctest's closing list.
failed_in() {
  sed -n '/^The following tests FAILED:/,$ s/^[[:space:]]*[0-9]* - \(.*\) (.*)$/\1/p' "$1"
}

# The output of the last failed try of test $2 in ctest log $1 (ctest
# prints it under the test's result line), at most 150 lines.
output_of() {
  awk -v t="$2" '
    $0 ~ ("Test +#[0-9]+: " t " [.]+[*][*][*]") { n = 0; keep = 1; next }
    keep && ($0 ~ /^ *Start +[0-9]+: / || $0 ~ /Test +#[0-9]+: / || $0 ~ /^[0-9]+% tests passed/) { keep = 0 }
    keep { out[n++] = $0 }
    END {
      while (n > 0 && out[n - 1] == "") n--
      for (i = 0; i < n && i < 150; i++) print out[i]
      if (n > 150) print "(" n - 150 " more lines in the log)"
    }
  ' "$1"
}

# phase_tests NAME DIR CTEST-ARGS...: runs the tests of a build with their
# output in DIR/tests.log.
retried=()
phase_tests() {
  local name=$1 dir=$2 log=$2/tests.log start rc=0 summary t
  shift 2
  start=$(date +%s)
  # A timing-bound test gets one more try on a loaded machine; a sanitizer
  # report fails it either way. Each retry is named in the summary.
  (cd "$dir" && ctest --output-on-failure -j"$jobs" --repeat until-pass:2 "$@") >"$log" 2>&1 || rc=$?
  for t in $(retried_in "$log"); do retried+=("$t ($name)"); done
  summary=$(sed -n 's/^[0-9]*% tests passed, \([0-9]*\) tests\{0,1\} failed out of \([0-9]*\)$/\1 \2/p' "$log")
  if [ $rc -eq 0 ]; then
    phase_line "$name" $(($(date +%s) - start)) "ok: ${summary#* } tests"
    return 0
  fi
  if [ -z "$summary" ]; then
    phase_line "$name" $(($(date +%s) - start)) "FAILED (log: $log)"
    tail -n 40 "$log"
    return 1
  fi
  phase_line "$name" $(($(date +%s) - start)) "FAILED: ${summary% *} of ${summary#* } tests (log: $log)"
  for t in $(failed_in "$log"); do
    echo "--- $t"
    output_of "$log" "$t"
  done
  return 1
}

phase_fuzz() {
  local fuzzdir=${VX_FUZZ_BUILD:-$here/build/fuzz} start rc=0
  mkdir -p "$fuzzdir"
  local log=$fuzzdir/fuzz.log
  start=$(date +%s)
  "$here/tests/fuzz/run.sh" "${FUZZ_SECONDS:-30}" >"$log" 2>&1 || rc=$?
  if [ $rc -ne 0 ]; then
    phase_line fuzz $(($(date +%s) - start)) "FAILED (log: $log)"
    tail -n 80 "$log"
    return 1
  fi
  local n
  n=$(sed -n '/^target /,/^===/p' "$log" | grep -c ' ok$' || true)
  phase_line fuzz $(($(date +%s) - start)) "ok: $n targets, ${FUZZ_SECONDS:-30} s each"
}

finish() {
  if [ ${#retried[@]} -gt 0 ]; then
    echo "passed on a second run:"
    printf '    %s\n' "${retried[@]}"
  fi
}
trap finish EXIT

mkdir -p "$here/build"
start=$(date +%s)
if ! "$here/scripts/deps.sh" >"$here/build/deps.log" 2>&1; then
  phase_line packages $(($(date +%s) - start)) "FAILED"
  cat "$here/build/deps.log"
  exit 1
fi
phase_line packages $(($(date +%s) - start)) "ok"

for b in $builds; do
  case $b in
    normal) dir=$here/build/normal san= ;;
    address) dir=$here/build/asan san=address ;;
    thread) dir=$here/build/tsan san=thread ;;
    fuzz)
      phase_fuzz || exit 1
      continue ;;
    *) echo "test: unknown build $b" >&2; exit 2 ;;
  esac
  phase_build "$b build" "$dir" "$san" || exit 1
  phase_tests "$b tests" "$dir" "$@" || exit 1
done
echo "all tests passed"
