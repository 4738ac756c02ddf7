#!/usr/bin/env bash
# check_exports.sh LIB EXPECTED: the library's defined dynamic symbols
# (functions and data, without the toolchain's own) equal the expected list.
set -eu
lib=$1 expected=$2
actual=$(nm -D --defined-only "$lib" | awk '$2 ~ /^[TtDdBbRrVWiu]$/ {print $3}' |
         grep -vE '^(_init|_fini|_edata|_end|__bss_start|_ITM_|__gmon_start__|__cxa_|__asan|__odr_asan|__ubsan|__tsan|__sanitizer)' |
         sed 's/@.*//' | sort -u)
want=$(grep -vE '^\s*(#|$)' "$expected" | sort -u)
if [ "$actual" != "$want" ]; then
  echo "export set of $(basename "$lib") differs from $(basename "$expected"):"
  diff <(echo "$want") <(echo "$actual") | sed -n 's/^</missing:/p; s/^>/extra:  /p'
  exit 1
fi
echo "$(basename "$lib"): $(echo "$actual" | wc -l) exports as expected"
