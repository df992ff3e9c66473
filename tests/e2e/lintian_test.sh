#!/usr/bin/env bash
# The Debian package passes lintian with no error and no warning; overrides
# stand in debian/*.lintian-overrides, each with its reason.
#
#   lintian_test.sh DEB
DEB=$1
if [ ! -f "$DEB" ]; then
  echo "skipped: $DEB is missing: make dist builds it"
  exit 77
fi
lintian --fail-on error,warning --info "$DEB" || { echo "FAIL: lintian reports errors or warnings" >&2; exit 1; }
echo "lintian: no error, no warning"
