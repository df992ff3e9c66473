#!/usr/bin/env bash
# One version everywhere: the Debian changelog, CHANGELOG.md's first entry,
# the metainfo's newest release and --version of the game all say the CMake
# project's version.
#
#   version_test.sh SOURCE_DIR BUILD_DIR VERSION
SRC=$1
BUILD=$2
VERSION=$3
status=0
check() {  # check <where> <found>
  if [ "$2" = "$VERSION" ]; then echo "$1: $2"; else echo "FAIL: $1 says '$2', not $VERSION" >&2; status=1; fi
}
check debian/changelog "$(sed -nE '1s/^shooter \(([^)]*)\).*/\1/p' "$SRC/debian/changelog")"
check CHANGELOG.md "$(sed -nE 's/^## ([0-9][^ ]*).*/\1/p' "$SRC/CHANGELOG.md" | head -1)"
check metainfo "$(sed -nE 's/.*<release version="([^"]*)".*/\1/p' "$BUILD"/desktop/*.metainfo.xml | head -1)"
check "shooter --version" "$("$BUILD/shooter" --version | sed -nE 's/^shooter //p')"
exit $status
