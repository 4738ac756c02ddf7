#!/usr/bin/env bash
# run.sh [SECONDS]: builds the whole tree with clang (every library, tool and
# test program, and the fuzz targets) and runs each fuzz target for SECONDS
# (default 30) on a scratch copy of its seed corpus. Fails when the build
# does, or a target finds a crash, a leak, an overflow, undefined behaviour
# or a slow input, or when one of the kept regression inputs fails again.
#
#   tests/fuzz/run.sh          # the CI run: 30 seconds per target
#   tests/fuzz/run.sh 3600     # a developer's long run: an hour per target
#
# Settings (environment):
#   VX_FUZZ_BUILD    build directory (default: build/fuzz under the repo)
#   VX_FUZZ_TARGETS  targets to run, e.g. "xml_setup udps_answer" (default: all)
#   VX_FUZZ_JOBS     targets run at once (default: the number of processors)
#
# A target's seeds are tests/fuzz/corpus/<target> and the files seeds()
# names: documents of tests/fuzz/seeds/ that several targets share (one copy
# each) and the project's own files of the text it reads.
# The committed corpus is never changed: new
# inputs go to a scratch copy that is removed afterwards. A failing input is
# kept in <build>/artifacts/<target>/; once its fault is mended, add it to
# tests/fuzz/regress/<target>/, which every run replays first.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
seconds=${1:-30}
case $seconds in
  '' | *[!0-9]*) echo "run.sh: SECONDS must be a whole number, not '$seconds'" >&2; exit 2 ;;
esac
build=${VX_FUZZ_BUILD:-$repo/build/fuzz}
jobs=${VX_FUZZ_JOBS:-$(nproc)}

scratch=$(mktemp -d "${TMPDIR:-/tmp}/vxfuzz.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

"$repo/scripts/deps.sh"
# A build directory of the former stand-alone fuzz project is made afresh.
if [ -f "$build/CMakeCache.txt" ] && ! grep -qx "CMAKE_HOME_DIRECTORY:INTERNAL=$repo" "$build/CMakeCache.txt"; then
  rm -rf "$build"
fi
# Everything, so that code only the fuzz targets do not reach builds with
# clang too. Its log stays in the build folder, as the other builds' do.
mkdir -p "$build"
if ! { cmake -S "$repo" -B "$build" -G "Unix Makefiles" -DCMAKE_C_COMPILER=clang-14 \
  -DCMAKE_CXX_COMPILER=clang++-14 -DVX_FUZZ=ON -DVX_TESTS=ON &&
  cmake --build "$build" -j"$(nproc)"; } >"$build/build.log" 2>&1; then
  grep -E -A8 'error|warning:' "$build/build.log" | head -n 80 || tail -n 60 "$build/build.log"
  echo "run.sh: the clang build failed (log: $build/build.log)" >&2
  exit 1
fi

# The targets open no socket; where an empty network namespace can be made,
# they run in one all the same, so that none could ever reach a network.
isolate=()
if unshare --user --map-root-user --net true 2>/dev/null; then
  isolate=(unshare --user --map-root-user --net --)
fi

all=$(cd "$here" && ls *_fuzz.cpp | sed 's/_fuzz\.cpp$//')
targets=${VX_FUZZ_TARGETS:-$all}

# Longest input and dictionary of each target: a datagram is read into 512
# bytes, a document body stays below 20000, a setup text to be normalised
# may be longer than that; the wizard's largest form is some 11000 bytes.
# The component layer's targets print what forms and scripts say: only
# libFuzzer's own lines and the reports stay (-close_fd_mask).
options() {
  case $1 in
    udps_answer) echo "-max_len=600" ;;
    b64_encode) echo "-max_len=1024" ;;
    udps_name | xml_reply) echo "-max_len=4096 -dict=$here/http.dict" ;;
    xml_normalize) echo "-max_len=24576 -dict=$here/xml.dict" ;;
    reg_store) echo "-max_len=8192 -dict=$here/reg.dict" ;;
    tlb_parse) echo "-max_len=8192 -dict=$here/tlb.dict" ;;
    vcl_form) echo "-max_len=20000 -dict=$here/vxf.dict -close_fd_mask=3" ;;
    vcl_script) echo "-max_len=4096 -dict=$here/ui.dict -close_fd_mask=3" ;;
    *) echo "-max_len=20000 -dict=$here/xml.dict" ;;
  esac
}

# The further seeds of each target, by path (or pattern) from the repo.
seeds() {
  local s=tests/fuzz/seeds
  case $1 in
    xml_setup) echo "$s/sim_setup $s/sim_setup_korvane $s/plain_root_entities" ;;
    xml_normalize | xml_roundtrip) echo "$s/sim_setup $s/sim_setup_korvane" ;;
    xml_values) echo "$s/plain_root_entities" ;;
    tlb_parse) echo "wizard/*.tlt udpsetup/*.tlt tests/port/fixtures/*.tlt" ;;
    vcl_form) echo "wizard/*.vxf" ;;
    vcl_script) echo "tools/*.ui tests/wizard/shots/*.ui" ;;
  esac
}

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

# One target: the regression inputs and the seeds once each, then the
# timed run. Its log and final statistics stay in the scratch directory.
run_target() {
  local t=$1 exe=$build/tests/fuzz/fuzz_$1 log=$scratch/$1.log
  local regress=$here/regress/$t art=$build/artifacts/$t/
  [ -x "$exe" ] || { echo "no such target: $t" >"$log"; echo 2 >"$scratch/$t.rc"; return; }
  mkdir -p "$scratch/corpus/$t" "$art"
  cp -r "$here/corpus/$t/." "$scratch/corpus/$t/" 2>/dev/null || true
  local patterns pattern
  read -r -a patterns <<<"$(seeds "$t")"
  for pattern in "${patterns[@]}"; do
    # shellcheck disable=SC2086 # a pattern: every file it matches
    if ! cp "$repo"/$pattern "$scratch/corpus/$t/" 2>/dev/null; then
      echo "cannot copy the seeds $pattern" >"$log"
      echo 2 >"$scratch/$t.rc"
      return
    fi
  done
  local dirs=("$scratch/corpus/$t")
  [ -d "$regress" ] && [ -n "$(ls -A "$regress")" ] && dirs+=("$regress")
  # An input that runs 10 seconds or needs 2 GB fails like a crash.
  local limits=(-timeout=10 -rss_limit_mb=2048 -artifact_prefix="$art")
  local rc=0
  # shellcheck disable=SC2046
  "${isolate[@]}" "$exe" $(options "$t") "${limits[@]}" -runs=0 "${dirs[@]}" >"$log" 2>&1 || rc=$?
  if [ $rc -eq 0 ]; then
    # shellcheck disable=SC2046
    "${isolate[@]}" "$exe" $(options "$t") "${limits[@]}" -max_total_time="$seconds" \
      -print_final_stats=1 "${dirs[@]}" >>"$log" 2>&1 || rc=$?
  fi
  echo $rc >"$scratch/$t.rc"
}

running=0
for t in $targets; do
  run_target "$t" &
  running=$((running + 1))
  if [ $running -ge "$jobs" ]; then
    wait -n || true
    running=$((running - 1))
  fi
done
wait

failed=0
printf '%-16s %12s %10s %8s  %s\n' target executions exec/s corpus result
for t in $targets; do
  log=$scratch/$t.log
  rc=$(cat "$scratch/$t.rc" 2>/dev/null || echo 2)
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
  corp=$(ls "$scratch/corpus/$t" 2>/dev/null | wc -l)
  if [ "$rc" = 0 ]; then
    result=ok
  else
    result="FAILED (exit $rc)"
    failed=1
  fi
  printf '%-16s %12s %10s %8s  %s\n' "$t" "${execs:--}" "${rate:--}" "$corp" "$result"
done
if [ $failed -ne 0 ]; then
  for t in $targets; do
    [ "$(cat "$scratch/$t.rc" 2>/dev/null || echo 2)" = 0 ] && continue
    echo "=== $t: end of its log (failing inputs in $build/artifacts/$t/)"
    tail -n 60 "$scratch/$t.log"
  done
  exit 1
fi
echo "=== fuzzing passed: ${seconds}s per target"
