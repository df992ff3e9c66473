# Debian source packages for the libraries we build ourselves for other
# platforms (Windows, the browser). Sourced by the build scripts:
#
#   . scripts/lib/debian-source.sh
#   debian_source_init APT_FOLDER         a private apt configuration, read once
#   debian_source_unpack PACKAGE SOURCES WORK
#                                         downloads PACKAGE's source into SOURCES/PACKAGE
#                                         once, unpacks it afresh into WORK/PACKAGE and
#                                         prints that folder
#
# The source lines are the machine's own package lines (/etc/apt) turned into
# source lines, so the archives are whatever this machine already trusts; the
# system's own lists are never touched.

debian_source_apt=""

debian_source_apt_get() {
  apt-get -q -o Dir::Etc::SourceList="$debian_source_apt/sources.list" \
    -o Dir::Etc::SourceParts="$debian_source_apt/sources.list.d" \
    -o Dir::State::Lists="$debian_source_apt/lists" -o Dir::Cache="$debian_source_apt/cache" \
    -o Debug::NoLocking=1 "$@"
}

# Writes the machine's "deb" entries as "deb-src" entries: one-line .list
# files and deb822 .sources files alike. Files switched off by another name
# (".disabled", ".save") are left out, as apt leaves them out.
debian_source_lines() {
  local out=$1 f
  : >"$out/sources.list"
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$f" >>"$out/sources.list"
  done
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    sed -e 's/^Types:.*\bdeb\b.*$/Types: deb-src/' "$f" >"$out/sources.list.d/$(basename "$f")"
  done
}

debian_source_init() {
  debian_source_apt=$1
  [ -e "$debian_source_apt/updated" ] && return 0
  mkdir -p "$debian_source_apt/lists/partial" "$debian_source_apt/cache/archives/partial" \
    "$debian_source_apt/sources.list.d"
  debian_source_lines "$debian_source_apt"
  if ! grep -qs . "$debian_source_apt/sources.list" "$debian_source_apt"/sources.list.d/*.sources; then
    echo "debian-source: this machine's apt configuration names no package archive" >&2
    return 1
  fi
  echo "debian-source: reading Debian's source package lists" >&2
  debian_source_apt_get update >"$debian_source_apt/update.log" 2>&1 || {
    cat "$debian_source_apt/update.log" >&2
    return 1
  }
  touch "$debian_source_apt/updated"
}

debian_source_unpack() {
  local pkg=$1 sources=$2 work=$3 dsc want
  dsc=$(ls "$sources/$pkg"/*.dsc 2>/dev/null | head -1 || true)
  if [ -z "$dsc" ]; then
    # The newest source first; a mirror that lags behind the security
    # archive may lack it, so then the release's own.
    for want in "$pkg" "$pkg/$(. /etc/os-release && echo "$VERSION_CODENAME")"; do
      rm -rf "$sources/$pkg"
      mkdir -p "$sources/$pkg"
      (cd "$sources/$pkg" && debian_source_apt_get source --download-only "$want" >"$sources/$pkg.log" 2>&1) && break
    done
    ls "$sources/$pkg"/*.dsc >/dev/null 2>&1 || { cat "$sources/$pkg.log" >&2; return 1; }
    dsc=$(ls "$sources/$pkg"/*.dsc | head -1)
  fi
  rm -rf "${work:?}/$pkg"
  mkdir -p "$work"
  dpkg-source --no-check -x "$dsc" "$work/$pkg" >/dev/null
  echo "$work/$pkg"
}
