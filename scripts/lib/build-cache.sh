# A cache of libraries we build ourselves, outside the clone, so that a fresh
# clone or `make clean` does not rebuild them. Sourced by the build scripts:
#
#   . scripts/lib/build-cache.sh
#   build_cache_folder NAME PART...   prints ${XDG_CACHE_HOME:-~/.cache}/shooter/NAME-KEY,
#                                     KEY a digest of the PARTs (package versions,
#                                     the build script itself)

build_cache_folder() {
  local name=$1 key
  shift
  key=$(printf '%s\n' "$@" | sha256sum | cut -c1-16)
  echo "${XDG_CACHE_HOME:-$HOME/.cache}/shooter/$name-$key"
}

# installed_version PACKAGE: the installed version of a Debian package, or
# "none".
installed_version() {
  dpkg-query -W -f='${Version}' "$1" 2>/dev/null || echo none
}
