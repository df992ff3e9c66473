# The scripts' own native builds compile through ccache where it is
# installed, as make's builds do (Makefile): the cache keys leave the clone's
# path out, so a new clone on this machine compiles only what changed.
# Sourced after ROOT is set:
#
#   . scripts/lib/ccache.sh
#   cmake -S "$ROOT" -B "$BUILD" ... "${CCACHE_LAUNCHER[@]}"

CCACHE_LAUNCHER=()
if command -v ccache >/dev/null; then
  export CCACHE_BASEDIR="$ROOT" CCACHE_NOHASHDIR=1
  CCACHE_LAUNCHER=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
