#!/usr/bin/env bash
# The UDP setup server library links neither libxml2, libjpeg nor FLTK, and
# carries no code of the XML side (the XML library, Base64) that it never calls.
set -eu
if readelf -d "$1" | grep -iE 'NEEDED.*(libxml2|libjpeg|libfltk)'; then
  echo "$(basename "$1") must not link libxml2, libjpeg or FLTK"
  exit 1
fi
if nm --defined-only "$1" | grep -E ' (b64_|vxxml_)'; then
  echo "$(basename "$1") must not carry Base64 or the XML library"
  exit 1
fi
echo "$(basename "$1"): no libxml2, no libjpeg, no FLTK, no Base64, no XML library"
