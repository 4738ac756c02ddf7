#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the main job need
# (xdg-utils: the opener of the wizard's web links where a desktop exists).
# Only what is missing is installed; as non-root it says what to install.
set -eu
pkgs=(cmake make g++ pkg-config libgtest-dev libxml2-dev libjpeg62-turbo-dev
      iproute2 util-linux binutils locales clang-14 libclang-rt-14-dev
      libfltk1.3-dev libpng-dev xvfb libxtst-dev fonts-dejavu-core fonts-dejavu-extra
      xdg-utils)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
if [ "$(id -u)" -ne 0 ]; then
  echo "deps: missing packages: ${missing[*]}" >&2
  echo "deps: run as root, or: sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi
echo "deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}"
