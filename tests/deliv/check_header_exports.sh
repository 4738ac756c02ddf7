#!/usr/bin/env bash
# check_header_exports.sh BUILD_DIR MAP CLANGXX: installs the build into a
# scratch prefix; then every function and object that an installed public
# header declares at namespace scope with external linkage and without a
# definition must be exported by each library that MAP names for the
# header, or a host that uses it fails to link. The declarations are read
# from clang's AST of all the headers compiled together, as a host that
# includes them all (as C++, so C++ names come with their linkage names);
# header_decls.awk beside this script reads it.
set -eu -o pipefail
build=$1 map=$2 clangxx=$3
here=$(cd "$(dirname "$0")" && pwd)
command -v "$clangxx" >/dev/null || { echo "no $clangxx (scripts/deps.sh installs clang-14)"; exit 1; }
# shellcheck source=tests/deliv/install_tree.sh
. "$here/install_tree.sh"
install_tree "$build" vxheaders

# The libraries MAP gives for a header, or nothing.
libraries_of() {
  local h=$1 pattern libs
  while read -r pattern libs; do
    case $pattern in '' | '#'*) continue ;; esac
    # shellcheck disable=SC2254
    case $h in $pattern) echo "$libs"; return ;; esac
  done <"$map"
}

# One translation unit of every header, as a host that includes them all.
headers=$(find "$incdir" -name '*.h' | sort)
decls=$(for h in $headers; do echo "#include \"${h#"$incdir"/}\""; done |
        "$clangxx" -x c++ -std=c++17 -fsyntax-only -Xclang -ast-dump=json -I"$incdir" - |
        awk -f "$here/header_decls.awk")

declare -A checked=()
failed=0
for header in $headers; do
  rel=${header#"$incdir"/}
  libs=$(libraries_of "$rel")
  if [ -z "$libs" ]; then
    echo "$rel: installed, but $(basename "$map") names no library for it"
    failed=1
    continue
  fi
  names=$(echo "$decls" | awk -F'\t' -v f="$header" '$1 == f {print $2}' | sort -u)
  for lib in $libs; do
    so=$libdir/lib$lib.so
    [ -e "$so" ] || { echo "$rel: no installed lib$lib.so"; failed=1; continue; }
    missing=$(comm -23 <(echo "$names" | sed '/^$/d') \
                       <(nm -D --defined-only "$so" | awk '{print $3}' | sed 's/@.*//' | sort -u))
    for m in $missing; do
      echo "$rel declares $m, which lib$lib.so does not export"
      failed=1
    done
    checked[$lib]=$(( ${checked[$lib]:-0} + $(echo "$names" | sed '/^$/d' | wc -l) ))
  done
done

# Every library has headers with declarations: none found means the AST
# was not read, not that all is well.
for lib in $(awk '!/^#/ {for (i = 2; i <= NF; i++) print $i}' "$map" | sort -u); do
  n=${checked[$lib]:-0}
  [ "$n" -gt 0 ] || { echo "lib$lib.so: no declaration found in its headers"; failed=1; }
  echo "lib$lib.so: $n declarations of its headers checked"
done
exit $failed
