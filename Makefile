# The two commands of the README: `make run` and `make test`; and `make web`, the web edition.
# Each installs what is missing, configures and builds; nothing else is needed on a new machine.

BUILD      ?= build/release
ASAN_BUILD ?= build/asan
FUZZ_BUILD ?= build/fuzz
WEB_BUILD  ?= build/web-build
WIN_BUILD  ?= build/windows-build
JOBS       ?= $(shell nproc)
# How long `make fuzz` runs each fuzzer; `make test` runs each for TEST_FUZZ_SECONDS.
FUZZ_SECONDS      ?= 60
TEST_FUZZ_SECONDS ?= 20

.PHONY: all deps build build-asan build-fuzz web windows windows-installer run snake hanoi strahlbild test check fuzz package bench format clean

all: build

deps:
	@./scripts/install-deps.sh

# A changed preset (compiler, build type) configures the build afresh.
$(BUILD)/CMakeCache.txt: CMakePresets.json | deps
	cmake --preset release --fresh

$(ASAN_BUILD)/CMakeCache.txt: CMakePresets.json | deps
	cmake --preset asan --fresh

# `build`, `web` and `windows` each build in $(BUILD): under `make -j` they take turns.
RELEASE_BUILD = flock $(BUILD)/.build-lock cmake --build $(BUILD) -j $(JOBS)

build: deps $(BUILD)/CMakeCache.txt
	$(RELEASE_BUILD)

build-asan: deps $(ASAN_BUILD)/CMakeCache.txt
	cmake --build $(ASAN_BUILD) -j $(JOBS)

$(FUZZ_BUILD)/CMakeCache.txt: | deps
	cmake --preset fuzz

build-fuzz: deps $(FUZZ_BUILD)/CMakeCache.txt
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzzers

# Each libFuzzer harness for FUZZ_SECONDS (make fuzz FUZZ_SECONDS=600 for a long run).
fuzz: build-fuzz
	./scripts/fuzz.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

# The pages in build/web. Emscripten's tools need Debian's node modules; the web build takes
# the font generator and the headless programs (for the index pictures) from the host build.
web: deps $(BUILD)/CMakeCache.txt
	$(RELEASE_BUILD) --target fontgen snake hanoi strahlbild dist_files
	@if [ ! -f $(WEB_BUILD)/CMakeCache.txt ] || [ CMakePresets.json -nt $(WEB_BUILD)/CMakeCache.txt ]; \
	then NODE_PATH=/usr/share/nodejs cmake --preset web --fresh; fi
	NODE_PATH=/usr/share/nodejs cmake --build $(WEB_BUILD) -j $(JOBS)
	@./platform/backends/web/tests/npm-install.sh $(BUILD)/web-tests
	@echo
	@echo "Die Web-Ausgabe liegt in build/web/. Öffnen:"
	@echo "  direkt von der Platte:  build/web/index.html im Browser öffnen"
	@echo "  über einen Webserver:   python3 -m http.server -b 127.0.0.1 -d build/web 8000"
	@echo "                          und dann http://127.0.0.1:8000/ aufrufen"

# The Windows edition: build/windows/…-windows-x64.zip (and with windows-installer the NSIS
# installer beside it), cross-compiled with mingw-w64; the font tool and the icons come from the
# host build.
windows: deps $(BUILD)/CMakeCache.txt
	$(RELEASE_BUILD) --target fontgen dist_files
	@if [ ! -f $(WIN_BUILD)/CMakeCache.txt ] || [ CMakePresets.json -nt $(WIN_BUILD)/CMakeCache.txt ] || \
	    [ cmake/mingw-w64.cmake -nt $(WIN_BUILD)/CMakeCache.txt ]; then cmake --preset windows --fresh; fi
	cmake --build $(WIN_BUILD) -j $(JOBS) --target all windows_zip
	@echo
	@echo "Die Windows-Ausgabe liegt in build/windows/."

windows-installer: windows
	cmake --build $(WIN_BUILD) --target windows_installer

run: snake

snake hanoi strahlbild: build
	@if [ -x $(BUILD)/$@/$@ ]; then $(BUILD)/$@/$@ $(ARGS); \
	else echo "$@ is not built yet: the program does not exist in this version."; exit 1; fi

# The release run includes the browser tests of the web edition (label web) and the Windows
# edition's tests under Wine (label windows), which a build without those editions skips: here
# every test must run (REQUIRE_ALL_TESTS), and one that cannot fails with its reason. The Windows
# build runs the core's unit tests there.
test: build build-asan build-fuzz web windows-installer
	REQUIRE_ALL_TESTS=1 ctest --test-dir $(WIN_BUILD) --output-on-failure
	REQUIRE_ALL_TESTS=1 ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)
	REQUIRE_ALL_TESTS=1 ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS) -LE nosan
	./scripts/fuzz.sh $(FUZZ_BUILD) $(TEST_FUZZ_SECONDS)

# The quick loop while developing: the release build and its fast tests (core, programs, key
# decoders; no X server, terminal, Wine or browser), in well under a minute once built.
check: build
	REQUIRE_ALL_TESTS=1 ctest --test-dir $(BUILD) -j $(JOBS) --output-on-failure -LE 'xvfb|sdl2|terminal|windows|web|dist'

# The Debian package, in $(BUILD)/.
package: build
	cmake --build $(BUILD) --target package

bench: build web windows
	./scripts/bench.sh $(BUILD)

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf build
