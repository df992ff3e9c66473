# Where the libraries we build ourselves for other platforms are kept: outside
# the clone, so that every clone on this machine shares them and `make clean`
# or a fresh checkout does not build them again. Sourced by the build scripts:
#
#   . scripts/lib/deps-cache.sh
#   deps_cache_folder NAME KEY...   prints the folder for NAME whose contents
#                                   depend on exactly KEY... (package versions,
#                                   compiler, the recipe)
#   deps_cache_root                 prints the cache's root folder
#
# SHOOTER_DEPS_CACHE overrides the cache's root.

deps_cache_folder() {
  local name=$1 key
  shift
  key=$(printf '%s\n' "$@" | sha256sum | cut -c1-16)
  echo "$(deps_cache_root)/$name-$key"
}

# deps_cache_root: the cache's root folder.
deps_cache_root() {
  echo "${SHOOTER_DEPS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/shooter}"
}

# deps_source_versions PACKAGE...: "source version" of each Debian -dev
# package installed here. The source packages we build come from the same
# archive, so these name what goes into a cache folder without asking it.
deps_source_versions() {
  local p
  for p in "$@"; do
    dpkg-query -W -f='${source:Package} ${source:Version}\n' "$p" 2>/dev/null || echo "$p missing"
  done
}

# deps_installed_version PACKAGE: the installed version of a Debian package,
# or "none".
deps_installed_version() {
  dpkg-query -W -f='${Version}' "$1" 2>/dev/null || echo none
}
