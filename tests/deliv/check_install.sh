#!/usr/bin/env bash
# check_install.sh BUILD_DIR SOURCE INSTWIZ_SOURCE COM_SOURCE NETRUN:
# installs the build into a scratch prefix, then builds and runs, with
# nothing but the installed headers, libraries and pkg-config files, a C
# host of each deliverable's plain UDP (and XML) functions, a C host of the
# wizard's InstWiz_* functions and a C++ COM host that registers both servers
# into a scratch registry and creates an object of each (inside the test
# network of NETRUN, as a Udps object starts the UDP library).
# VX_HOST_CFLAGS: what a sanitizer build's hosts need in addition.
set -eu
build=$1 src=$2 wizsrc=$3 comsrc=$4 netrun=$5
# shellcheck source=tests/deliv/install_tree.sh
. "$(dirname "$0")/install_tree.sh"
install_tree "$build" vxinstall
# Every host finds its libraries where its pkg-config file says.
export PKG_CONFIG_PATH=$pcdir
for lib in VelKorInstWizAx ScoutAx; do
  def=
  [ $lib = VelKorInstWizAx ] && def=-DWITH_XML
  # shellcheck disable=SC2046
  cc -std=c11 -Wall -Wextra -Werror ${VX_HOST_CFLAGS:-} $def "$src" -o "$scratch/host_$lib" \
    $(pkg-config --cflags --libs $lib)
  out=$(LD_LIBRARY_PATH=$(pkg-config --variable=libdir $lib) "$scratch/host_$lib")
  [ "$out" = "Init already run" ] || { echo "$lib: host printed '$out'"; exit 1; }
  echo "$lib: a host builds and runs from the installed tree"
done
# The wizard's host header is C for the InstWiz_* functions (C99 and later).
wizlibs=$(pkg-config --cflags --libs VelKorInstWizAx)
for std in c99 c11 c17; do
  # shellcheck disable=SC2086
  cc -std=$std -pedantic-errors -Wall -Wextra -Werror ${VX_HOST_CFLAGS:-} "$wizsrc" \
    -o "$scratch/host_instwiz_$std" $wizlibs
done
out=$(VX_HEADLESS=1 VX_REGISTRY="$scratch/registry" \
  LD_LIBRARY_PATH=$(pkg-config --variable=libdir VelKorInstWizAx) \
  "$netrun" -- "$scratch/host_instwiz_c99")
[ "$out" = "1 10.200.1.9:8080" ] || { echo "InstWiz C host printed '$out'"; exit 1; }
echo "VelKorInstWizAx: a C host of the InstWiz_* functions builds and runs from the installed header"
libdir=$(pkg-config --variable=libdir ScoutAx)
server=$libdir/libScoutAx.so
nm -D --defined-only "$server" | grep -q ' DllGetClassObject$' ||
  { echo "ScoutAx: no COM entry points in $server"; exit 1; }
echo "ScoutAx: the COM server is installed with its entry points"
# shellcheck disable=SC2046
c++ -std=c++17 -Wall -Wextra -Werror ${VX_HOST_CFLAGS:-} "$comsrc" -o "$scratch/host_com" \
  $(pkg-config --cflags --libs ScoutAx VelKorInstWizAx) -ldl
out=$(VX_REGISTRY="$scratch/registry" VX_HEADLESS=1 LD_LIBRARY_PATH=$libdir \
  "$netrun" -- "$scratch/host_com" "$libdir/libVelKorInstWizAx.so" "$libdir/libScoutAx.so")
[ "$out" = "InstWiz 0 0, Udps 0 0" ] || { echo "COM host printed '$out'"; exit 1; }
echo "ScoutAx, VelKorInstWizAx: a C++ host creates their objects from the installed tree"
for f in bin/vxsearch bin/vxregsvr bin/vxreg bin/vxcom bin/vxwizard lib/libvxport.so \
  lib/cmake/VxDevices/VxDevicesConfig.cmake lib/cmake/VxDevices/VxDevicesConfigVersion.cmake \
  share/doc/vxdevices/examples/vxwizard.ui; do
  [ -e "$prefix/$f" ] || { echo "not installed: $f"; exit 1; }
done
