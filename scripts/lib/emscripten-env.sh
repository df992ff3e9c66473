# Sourced where Emscripten runs (scripts/build-web-deps, bench/web_bench.sh;
# the Makefile's browser targets export the same two variables).
#
# Debian's emcc finds its JavaScript parser only through NODE_PATH. Its tools
# run under the distribution's own Python (EMSDK_PYTHON) rather than the first
# python3 on PATH: where that is a version manager's shim, each start costs a
# tenth of a second idle and more under load, and building the browser's
# libraries starts emcc thousands of times (every compile, every configure
# probe).
export NODE_PATH=${NODE_PATH:-$(dpkg -L node-acorn 2>/dev/null | awk '/\/nodejs$/ && !n++')}
if [ -z "${EMSDK_PYTHON:-}" ] && [ -x /usr/bin/python3 ]; then
  export EMSDK_PYTHON=/usr/bin/python3
fi
