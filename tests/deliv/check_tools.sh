#!/usr/bin/env bash
# check_tools.sh TOOL...: each tool answers --help (and -h) with its usage on
# standard output and status 0, and a bad option or a missing value with a
# message and the usage on standard error and status 2. None of these calls
# gets as far as the network; the registry store is a scratch one.
set -u
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export VX_REGISTRY=$tmp/registry

# expect TOOL STATUS STREAM ARGS...: runs TOOL ARGS; its status must be
# STATUS, the usage must be on STREAM (out or err) and the other one empty.
expect() {
  local tool=$1 want=$2 stream=$3 name rc=0
  shift 3
  name=$(basename "$tool")
  "$tool" "$@" >"$tmp/out" 2>"$tmp/err" || rc=$?
  local with=$tmp/$stream without=$tmp/out
  [ "$stream" = out ] && without=$tmp/err
  [ "$rc" = "$want" ] || fail "$name $*: status $rc, not $want"
  grep -q "^usage: $name " "$with" || fail "$name $*: no usage on standard $stream"
  [ ! -s "$without" ] || fail "$name $*: wrote to the other stream: $(head -c 200 "$without")"
}

for tool in "$@"; do
  name=$(basename "$tool")
  expect "$tool" 0 out --help
  expect "$tool" 0 out -h
  expect "$tool" 2 err --no-such-option
  # Every option is listed with its default, and the exit codes.
  "$tool" --help >"$tmp/help" 2>&1
  grep -q "^Exit status: " "$tmp/help" || fail "$name --help: no exit status"
  for opt in $(sed -n 's/^usage: [^ ]* //p' "$tmp/help" | grep -o -- '-[-a-z]*[a-z]' | sort -u); do
    grep -q "^  *$opt\b" "$tmp/help" || fail "$name --help: option $opt is not explained"
  done
done

# The options that take a value refuse a missing or bad one.
for tool in "$@"; do
  case $(basename "$tool") in
    vxsearch)
      expect "$tool" 2 err --timeout
      expect "$tool" 2 err --timeout 0
      expect "$tool" 2 err --timeout 5s ;;
    vxwizard)
      expect "$tool" 2 err --runs
      expect "$tool" 2 err --runs 101
      expect "$tool" 2 err --library ;;
    vxregsvr)
      expect "$tool" 2 err
      expect "$tool" 2 err a.so b.so ;;
    vxcom) expect "$tool" 2 err ;;
    vxreg) expect "$tool" 2 err 'HKEY_NOWHERE\x' ;;
  esac
done
if [ $failures -ne 0 ]; then
  echo "check_tools: $failures check(s) failed"
  exit 1
fi
echo "check_tools: all checks passed"
