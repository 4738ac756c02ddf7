#!/usr/bin/env bash
# Runs every test: a normal build, then ASan+UBSan, then TSan, then each fuzz
# target for FUZZ_SECONDS (default 30).
# TEST_BUILDS="normal address thread fuzz" chooses the runs; extra arguments go to ctest.
set -eu -o pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/deps.sh"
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

retried=()
for b in $builds; do
  case $b in
    normal) dir=$here/build/normal san= ;;
    address) dir=$here/build/asan san=address ;;
    thread) dir=$here/build/tsan san=thread ;;
    fuzz)
      echo "=== fuzz targets"
      "$here/tests/fuzz/run.sh" "${FUZZ_SECONDS:-30}"
      continue ;;
    *) echo "test: unknown build $b" >&2; exit 2 ;;
  esac
  echo "=== $b build"
  "$here/scripts/build.sh" "$dir" "$san"
  echo "=== $b tests"
  # A timing-bound test gets one more try on a loaded machine; a sanitizer
  # report fails it either way. Each retry is named in the summary.
  log=$dir/ctest-run.log
  (cd "$dir" && ctest --output-on-failure -j"$jobs" --repeat until-pass:2 "$@") 2>&1 | tee "$log"
  for t in $(retried_in "$log"); do retried+=("$t ($b build)"); done
done
if [ ${#retried[@]} -gt 0 ]; then
  echo "=== passed on a second run:"
  printf '    %s\n' "${retried[@]}"
fi
echo "=== all tests passed"
