#!/usr/bin/env bash
# The UDP setup server library links neither libxml2 nor libjpeg.
set -eu
if readelf -d "$1" | grep -E 'NEEDED.*(libxml2|libjpeg)'; then
  echo "$(basename "$1") must not link libxml2 or libjpeg"
  exit 1
fi
echo "$(basename "$1"): no libxml2, no libjpeg"
