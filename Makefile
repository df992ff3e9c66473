# The two entry points of the README: `make run` and `make test`.
BUILD      ?= build
TEST_BUILD ?= build-test
WINDOWS_BUILD ?= build-windows
JOBS       ?= $(shell nproc)

.PHONY: run test build deps clean windows windows-exe dist

deps:
	@bash scripts/install-deps

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSHOOTER_TESTS=OFF >/dev/null
	cmake --build $(BUILD) -j $(JOBS) --target shooter_game

run: build
	./$(BUILD)/shooter

test: deps
	cmake -S . -B $(TEST_BUILD) -DCMAKE_BUILD_TYPE=Debug -DSHOOTER_SANITIZE=ON >/dev/null
	cmake --build $(TEST_BUILD) -j $(JOBS)
	$(MAKE) --no-print-directory windows-exe HOST_BUILD=$(TEST_BUILD)
	cd $(TEST_BUILD) && ctest --output-on-failure -j $(JOBS)

# The Windows program, build-windows/shooter.exe: cross-built with mingw-w64,
# its data packed by the Linux build's own tools (HOST_BUILD).
windows: build
	$(MAKE) --no-print-directory windows-exe HOST_BUILD=$(BUILD)

windows-exe:
	bash scripts/build-windows-deps
	cmake -S . -B $(WINDOWS_BUILD) -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DCMAKE_BUILD_TYPE=Release \
	  -DSHOOTER_HOST_BUILD=$(abspath $(HOST_BUILD)) -DSHOOTER_WINDOWS_PREFIX="$$(bash scripts/build-windows-deps --prefix)" >/dev/null
	cmake --build $(WINDOWS_BUILD) -j $(JOBS) --target shooter_exe

# The releases (Debian package, Windows installer and zip, source archive)
# of the committed tree, into build-dist/.
dist: deps
	bash scripts/dist build-dist

clean:
	rm -rf $(BUILD) $(TEST_BUILD) $(WINDOWS_BUILD) build-dist build-dist-again
