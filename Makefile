# The two entry points of the README: `make run` and `make test`.
BUILD      ?= build
TEST_BUILD ?= build-test
WINDOWS_BUILD ?= build-windows
WEB_BUILD  ?= build-web
JOBS       ?= $(shell nproc)

# The native and the Windows builds compile through ccache where it is installed, so that a new
# clone on this machine (CI's, say) compiles only what changed. The cache
# keys leave the clone's own path out.
CCACHE := $(shell command -v ccache 2>/dev/null)
LAUNCHER := $(if $(CCACHE),-DCMAKE_C_COMPILER_LAUNCHER=$(CCACHE) -DCMAKE_CXX_COMPILER_LAUNCHER=$(CCACHE))
export CCACHE_BASEDIR := $(CURDIR)
export CCACHE_NOHASHDIR := 1

.PHONY: run test test-build build deps clean windows windows-exe dist web web-site web-if-possible web-libraries-if-possible board

deps:
	@bash scripts/install-deps

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSHOOTER_TESTS=OFF -DCMAKE_UNITY_BUILD=ON $(LAUNCHER) >/dev/null
	cmake --build $(BUILD) -j $(JOBS) --target shooter_game

run: build
	./$(BUILD)/shooter

# The shared board on http://127.0.0.1:8080 with the game's own gallery: a
# PostgreSQL cluster of its own under build-board/ and shooter-board over it,
# until Ctrl+C. Where make web has built the browser game, the board serves
# it, and its page's rounds can be watched; make board does not build it
# (that takes minutes, and the board runs without it).
board: build
	cmake --build $(BUILD) -j $(JOBS) --target shooter-board
	SHOOTER_WEB=$(WEB_BUILD) bash scripts/board-up build-board 8080 $(BUILD)/shooter

test: test-build
	cd $(TEST_BUILD) && ctest --output-on-failure -j $(JOBS)

# Everything make test runs, built: the sanitizer build with its tests (not
# the benchmarks, which run from make build's build/), and the Windows
# program and the page its data is packed for. Every build here
# compiles its sources in batches (unity builds), as the releases do: the
# headers are compiled once a batch instead of once a source, which counts
# most where nothing is cached yet, and the programs shipped are batched as
# the ones tested.
# The browser's libraries (built from source once and kept outside the clone)
# are built beside the sanitizer build and the Windows program: their
# configure scripts keep one core and leave the other to the compilers.
test-build: deps
	$(MAKE) --no-print-directory web-libraries-if-possible & libraries=$$!; \
	cmake -S . -B $(TEST_BUILD) -DCMAKE_BUILD_TYPE=Debug -DSHOOTER_SANITIZE=ON -DSHOOTER_BENCH=OFF -DCMAKE_UNITY_BUILD=ON $(LAUNCHER) >/dev/null && \
	cmake --build $(TEST_BUILD) -j $(JOBS) && \
	$(MAKE) --no-print-directory windows-exe HOST_BUILD=$(TEST_BUILD); built=$$?; \
	wait $$libraries && [ $$built = 0 ]
	$(MAKE) --no-print-directory web-if-possible HOST_BUILD=$(TEST_BUILD)

# The Windows program, build-windows/shooter.exe: cross-built with mingw-w64,
# its data packed by the Linux build's own tools (HOST_BUILD).
windows: build
	$(MAKE) --no-print-directory windows-exe HOST_BUILD=$(BUILD)

windows-exe:
	bash scripts/build-windows-deps
	cmake -S . -B $(WINDOWS_BUILD) -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DCMAKE_BUILD_TYPE=Release -DCMAKE_UNITY_BUILD=ON $(LAUNCHER) \
	  -DSHOOTER_HOST_BUILD=$(abspath $(HOST_BUILD)) -DSHOOTER_WINDOWS_PREFIX="$$(bash scripts/build-windows-deps --prefix)" >/dev/null
	cmake --build $(WINDOWS_BUILD) -j $(JOBS) --target shooter_exe

# The releases (Debian package, Windows installer and zip, source archive)
# of the committed tree, into build-dist/.
dist: deps
	bash scripts/dist build-dist

# The page in the browser, build-web/: the same game compiled with
# Emscripten, its data packed by the Linux build's own tools (HOST_BUILD).
# Debian's emcc finds its JavaScript parser only through NODE_PATH, and runs
# under the distribution's Python (scripts/lib/emscripten-env.sh says why).
web: build
	$(MAKE) --no-print-directory web-site HOST_BUILD=$(BUILD)

web-site web-libraries-if-possible: export NODE_PATH := $(or $(NODE_PATH),$(shell dpkg -L node-acorn 2>/dev/null | awk '/\/nodejs$$/ && !n++'))
web-site web-libraries-if-possible: export EMSDK_PYTHON := $(or $(EMSDK_PYTHON),$(wildcard /usr/bin/python3))
web-site:
	@command -v emcc >/dev/null || { echo "make web: emcc is missing (scripts/install-deps installs emscripten)" >&2; exit 1; }
	prefix=$$(bash scripts/build-web-deps) && \
	emcmake cmake -S . -B $(WEB_BUILD)-cmake -DCMAKE_BUILD_TYPE=Release -DSHOOTER_TESTS=OFF -DSHOOTER_BENCH=OFF -DCMAKE_UNITY_BUILD=ON \
	  -DSHOOTER_HOST_BUILD=$(abspath $(HOST_BUILD)) -DSHOOTER_WEB_PREFIX=$$prefix \
	  -DSHOOTER_WEB_SITE=$(abspath $(WEB_BUILD)) >/dev/null && \
	cmake --build $(WEB_BUILD)-cmake -j $(JOBS)

web-libraries-if-possible:
	@if command -v emcc >/dev/null; then bash scripts/build-web-deps >/dev/null; fi

# make test: the browser build where Emscripten could be installed.
web-if-possible:
	@if command -v emcc >/dev/null; then $(MAKE) --no-print-directory web-site; \
	else echo "make test: emscripten is not installed: no browser build, its test is skipped"; fi

clean:
	rm -rf $(BUILD) $(TEST_BUILD) $(WINDOWS_BUILD) $(WEB_BUILD) $(WEB_BUILD)-cmake build-dist build-dist-again
