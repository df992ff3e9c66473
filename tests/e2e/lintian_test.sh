#!/usr/bin/env bash
# The Debian packages pass lintian with no error and no warning; overrides
# stand in debian/*.lintian-overrides, each with its reason.
#
#   lintian_test.sh DEB...
for deb in "$@"; do
  if [ ! -f "$deb" ]; then
    echo "skipped: $deb is missing: make dist builds it"
    exit 77
  fi
done
lintian --fail-on error,warning --info "$@" || { echo "FAIL: lintian reports errors or warnings" >&2; exit 1; }
echo "lintian: no error, no warning in $*"
