# shellcheck shell=bash
# Sourced by the checks of the installed tree. install_tree BUILD_DIR NAME
# installs the build into a new scratch folder, removed when the check
# exits, and sets
#   scratch  that folder, for the check's own files
#   prefix   the installed tree in it
#   libdir   the tree's libraries, pcdir its pkg-config files, incdir its
#            public headers and docdir its example hosts
# (the layout the README gives; a tree without one of them fails here).
install_tree() {
  scratch=$(mktemp -d "${TMPDIR:-/tmp}/$2.XXXXXX")
  trap 'rm -rf "$scratch"' EXIT
  prefix=$scratch/prefix
  cmake --install "$1" --prefix "$prefix" >/dev/null
  libdir=$prefix/lib
  pcdir=$libdir/pkgconfig
  incdir=$prefix/include/vxdevices
  docdir=$prefix/share/doc/vxdevices/examples
  local d
  for d in "$libdir" "$pcdir" "$incdir" "$docdir"; do
    [ -d "$d" ] || { echo "install_tree: the installed tree has no ${d#"$prefix"/}"; exit 1; }
  done
}
