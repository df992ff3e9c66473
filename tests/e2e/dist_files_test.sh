#!/usr/bin/env bash
# What make dist leaves in its folder: every file its checksum names; the
# source archive is one folder with the tree, the commit's date in a file, and
# no build output; the portable zip holds exactly the program, README.txt and
# LICENSE.txt, the texts with Windows line ends.
#
#   dist_files_test.sh DIST_DIR VERSION
DIST=$1
VERSION=$2
fail() { echo "FAIL: $*" >&2; exit 1; }
if [ ! -f "$DIST/SHA256SUMS" ]; then
  echo "skipped: $DIST/SHA256SUMS is missing: make dist builds it"
  exit 77
fi
NAME=shooter-$VERSION
[ "$(awk '{print $2}' "$DIST/SHA256SUMS" | LC_ALL=C sort | tr '\n' ' ')" = \
  "$NAME-setup.exe $NAME-windows.zip $NAME.tar.gz shooter-tools_${VERSION}_amd64.deb shooter_${VERSION}_amd64.deb " ] ||
  fail "SHA256SUMS names $(awk '{print $2}' "$DIST/SHA256SUMS" | tr '\n' ' ')"
(cd "$DIST" && sha256sum --quiet -c SHA256SUMS) || fail "a file does not match its checksum"

tar -tzf "$DIST/$NAME.tar.gz" >/tmp/dist-files.$$ || fail "the source archive cannot be read"
trap 'rm -f /tmp/dist-files.$$' EXIT
[ -z "$(grep -v "^$NAME/" /tmp/dist-files.$$)" ] || fail "the source archive has entries outside $NAME/"
for f in SOURCE_DATE_EPOCH Makefile CMakeLists.txt LICENSE debian/control scripts/dist; do
  grep -qx "$NAME/$f" /tmp/dist-files.$$ || fail "the source archive lacks $f"
done
! grep -qE "^$NAME/(build[^/]*|\.git)/" /tmp/dist-files.$$ || fail "the source archive holds build output or git"
date=$(tar -xzOf "$DIST/$NAME.tar.gz" "$NAME/SOURCE_DATE_EPOCH")
[[ "$date" =~ ^[0-9]+$ ]] || fail "SOURCE_DATE_EPOCH holds '$date'"
[ "$(tar --full-time -tvzf "$DIST/$NAME.tar.gz" | awk '{print $4, $5}' | sort -u)" = \
  "$(date -u -d "@$date" '+%Y-%m-%d %H:%M:%S')" ] || fail "the source archive's times are not the commit's"

python3 - "$DIST/$NAME-windows.zip" <<'PY' || fail "the portable zip"
import sys, zipfile
with zipfile.ZipFile(sys.argv[1]) as z:
    names = z.namelist()
    assert names == ["shooter.exe", "README.txt", "LICENSE.txt"], names
    assert z.read("shooter.exe")[:2] == b"MZ", "shooter.exe is no Windows program"
    for text in ("README.txt", "LICENSE.txt"):
        data = z.read(text)
        assert data.count(b"\r\n") == data.count(b"\n") > 0, f"{text} has no Windows line ends"
PY
echo "dist files: checksums, source archive and portable zip as expected"
