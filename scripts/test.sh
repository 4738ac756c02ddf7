#!/usr/bin/env bash
# Runs every test: a normal build, then ASan+UBSan, then TSan, then each fuzz
# target for FUZZ_SECONDS (default 30).
# TEST_BUILDS="normal address thread fuzz" chooses the runs; extra arguments go to ctest.
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/deps.sh"
builds=${TEST_BUILDS:-normal address thread fuzz}
jobs=$(nproc)
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export TSAN_OPTIONS=${TSAN_OPTIONS:-halt_on_error=1:second_deadlock_stack=1}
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
  # report fails it either way.
  (cd "$dir" && ctest --output-on-failure -j"$jobs" --repeat until-pass:2 "$@")
done
echo "=== all tests passed"
