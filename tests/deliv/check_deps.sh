#!/usr/bin/env bash
# The UDP setup server library links neither libxml2, libjpeg nor FLTK.
set -eu
if readelf -d "$1" | grep -iE 'NEEDED.*(libxml2|libjpeg|libfltk)'; then
  echo "$(basename "$1") must not link libxml2, libjpeg or FLTK"
  exit 1
fi
echo "$(basename "$1"): no libxml2, no libjpeg, no FLTK"
