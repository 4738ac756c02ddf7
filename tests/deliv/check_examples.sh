#!/usr/bin/env bash
# check_examples.sh BUILD_DIR NETRUN: installs the build into a scratch
# prefix, builds the example hosts installed there (share/doc/vxdevices/
# examples) twice, with find_package(VxDevices) and with pkg-config, using
# nothing but the installed tree, and runs each build of each host against
# simulated devices in the test network of NETRUN: the bare search, the COM
# host with its events, the values of one device, and the wizard played by
# its UI script without windows; and the installed example host vxwizard.
# VX_HOST_CFLAGS: what a sanitizer build's hosts need in addition.
set -eu
if [ "${1:-}" = --inner ]; then
  # Inside the test network: $2 is the scratch folder.
  work=$2 prefix=$2/prefix
  failures=0
  # run NAME PROGRAM ARGS...: its output in $out.NAME, its status in $rc.
  run() {
    local name=$1
    shift
    rc=0
    "$@" >"$out.$name" 2>&1 || rc=$?
  }
  check() { # check DESCRIPTION COMMAND...
    if "${@:2}"; then echo "ok: $1"; else echo "FAILED: $1"; failures=$((failures + 1)); fi
  }
  exec 3< <(exec nsenter --net="$VX_NET_DEVNS" "$work/vxsim_run" --devices 3 2>&1)
  sim=$!
  trap 'kill $sim 2>/dev/null; wait $sim 2>/dev/null || true' EXIT
  : >"$work/devices"
  while IFS= read -r -t 20 line <&3; do
    case $line in
      *" devices ready") break ;;
      *) echo "$line" >>"$work/devices" ;;
    esac
  done
  # "  0  02:...  10.200.1.1:80  type 3  Server room 1"
  [ "$(wc -l <"$work/devices")" = 3 ] || { echo "the simulator did not get ready"; exit 1; }
  read -r _ mac0 addr0 _ _ name0 <"$work/devices"
  not_has() { ! grep -q -- "$2" "$1"; }
  all_macs() { # every simulated device's MAC in file $1
    local m
    for m in $(awk '{ print $2 }' "$work/devices"); do grep -q "$m" "$1" || return 1; done
  }
  for kind in cmake make; do
    bin=$work/$kind
    out=$work/out.$kind
    run search "$bin/udps_search"
    check "$kind: udps_search ends well" [ $rc = 0 ]
    check "$kind: udps_search finds the three devices" grep -qx "3 device(s) found" "$out.search"
    check "$kind: udps_search lists each device" all_macs "$out.search"
    run events env VX_REGISTRY="$work/registry" "$bin/udps_events"
    check "$kind: udps_events ends well" [ $rc = 0 ]
    check "$kind: udps_events gets the start event" grep -qx "event OnSearching" "$out.events"
    check "$kind: udps_events gets the completion event" grep -qx "event OnSearch" "$out.events"
    check "$kind: udps_events finds the three devices" grep -qx "3 device(s) found" "$out.events"
    check "$kind: udps_events lists each device" all_macs "$out.events"
    run values "$bin/xml_values" "${addr0%:*}" "${addr0#*:}"
    check "$kind: xml_values ends well" [ $rc = 0 ]
    check "$kind: xml_values reads the device's name" grep -q "^device $name0, .* MAC $mac0," "$out.values"
    check "$kind: xml_values lists its sensors" grep -q "^sensor " "$out.values"
    run wizard env VX_HEADLESS=1 VX_UI_SCRIPT="$prefix/share/doc/vxdevices/examples/vxwizard.ui" \
      VX_UI_TIMEOUT=20000 "$bin/instwiz_host"
    check "$kind: instwiz_host ends well" [ $rc = 0 ]
    check "$kind: instwiz_host: no script step failed" not_has "$out.wizard" '^ui: '
    check "$kind: instwiz_host gets the two ticked devices" grep -qx "2 device(s) handed over" "$out.wizard"
    check "$kind: instwiz_host prints them" [ "$(grep -c '^10\.200\.1\.[0-9]* port 80$' "$out.wizard")" = 2 ]
  done
  # The installed example host finds the installed wizard library.
  out=$work/out.installed
  run vxwizard env VX_HEADLESS=1 VX_UI_SCRIPT="$prefix/share/doc/vxdevices/examples/vxwizard.ui" \
    VX_UI_TIMEOUT=20000 "$prefix/bin/vxwizard"
  check "installed vxwizard ends well" [ $rc = 0 ]
  check "installed vxwizard gets the two ticked devices" \
    grep -qx "vxwizard: run 1 handed over 2 device(s)" "$out.vxwizard"
  if [ $failures -ne 0 ]; then
    for f in "$work"/out.*; do
      echo "--- $(basename "$f")"
      cat "$f"
    done
    echo "check_examples: $failures check(s) failed"
    exit 1
  fi
  echo "check_examples: all checks passed"
  exit 0
fi

build=$1 netrun=$2
# shellcheck source=tests/deliv/install_tree.sh
. "$(dirname "$0")/install_tree.sh"
install_tree "$build" vxexamples
work=$scratch # the inner stage finds the tree in $work/prefix
flags="-Werror ${VX_HOST_CFLAGS:-}"

# find_package from the prefix alone.
if ! { cmake -S "$docdir" -B "$work/cmake-build" -DCMAKE_PREFIX_PATH="$prefix" \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_BUILD_TYPE=RelWithDebInfo &&
  cmake --build "$work/cmake-build" -j4; } >"$work/cmake.log" 2>&1; then
  cat "$work/cmake.log"
  echo "check_examples: the examples do not build with find_package"
  exit 1
fi
mkdir -p "$work/cmake"
for p in instwiz_host udps_search xml_values udps_events; do cp "$work/cmake-build/$p" "$work/cmake/"; done
echo "ok: the examples build with find_package(VxDevices)"

# pkg-config, in a copy of the installed folder (as a developer would).
cp -r "$docdir" "$work/make"
if ! PKG_CONFIG_PATH=$pcdir make -C "$work/make" CFLAGS="-O2 $flags" \
  CXXFLAGS="-O2 $flags" >"$work/make.log" 2>&1; then
  cat "$work/make.log"
  echo "check_examples: the examples do not build with pkg-config"
  exit 1
fi
echo "ok: the examples build with pkg-config"
# The pkg-config paths read clean.
cflags=$(PKG_CONFIG_PATH=$pcdir pkg-config --cflags --libs VelKorInstWizAx ScoutAx)
case $cflags in
  *..*) echo "check_examples: pkg-config gives unclean paths: $cflags"; exit 1 ;;
esac

# The COM host finds the server registered by the installed tool.
VX_REGISTRY=$work/registry "$prefix/bin/vxregsvr" "$libdir/libScoutAx.so" >/dev/null
cp "$build/sim/vxsim_run" "$work/"
"$netrun" -- "$0" --inner "$work"
