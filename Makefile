# Thin wrappers over scripts/ and CMake. See README.md.
BUILD      ?= build
FUZZ_BUILD ?= build-fuzz
BENCH_BUILD ?= build-bench
WIN_BUILD  ?= build-win
SANITIZE_BUILD ?= build-sanitize
FUZZ_SECONDS ?= 60
FUZZ_RUNS ?= 10000000
# A time bound per target in the campaign; 0 runs each to FUZZ_RUNS.
FUZZ_CAMPAIGN_SECONDS ?= 0
FUZZ_TARGETS ?=
CMAKE_FLAGS ?=
# The sanitizer and Windows builds compile their tests on a precompiled
# header, which the compiler cache keeps only when told it may.
export CCACHE_SLOPPINESS ?= pch_defines,time_macros
ARGS ?=
PREFIX ?= /usr/local
DESTDIR ?=
DEB_BUILD ?= build-deb

.PHONY: all deps build run test test-sanitize install deb windows-deps windows windows-test fuzz fuzz-campaign bench screenshots clean

all: build

deps:
	scripts/install-deps.sh

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)

build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD)

run: build
	$(BUILD)/bin/zephlora $(ARGS)

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j 2 --timeout 600

# PREFIX as installed; DESTDIR stages the tree elsewhere (packaging).
install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

# A Debian package from debian/, built by dpkg-buildpackage in $(DEB_BUILD)/,
# checked with lintian and installed into a fresh root there.
deb: deps
	scripts/build-deb.sh $(DEB_BUILD)

# The Qt-free core cross-built for Windows, its tests run under Wine.
windows-deps:
	scripts/install-deps.sh windows
	scripts/build-windows-deps.sh $(WIN_BUILD)/deps

# No debug information, and -O1: the programs only run the tests, and the
# build costs half the time of -O3.
$(WIN_BUILD)/build.ninja:
	cmake -S . -B $(WIN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release \
	  -DCMAKE_CXX_FLAGS_RELEASE="-O1 -DNDEBUG" -DCMAKE_C_FLAGS_RELEASE="-O1 -DNDEBUG" \
	  -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DZEPH_WINDOWS_DEPS=$(abspath $(WIN_BUILD))/deps \
	  -DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache $(CMAKE_FLAGS)

windows: windows-deps $(WIN_BUILD)/build.ninja
	cmake --build $(WIN_BUILD) -j 2

# A Windows program cannot start the Linux servers (ngircd, InspIRCd, ...) or
# mount a small disk, so those tests skip under Wine even where every test
# must run; the headless program's test gets its server from the Linux side.
windows-test: windows
	scripts/wine-prefix.sh $(WIN_BUILD)/wine
	env -u ZEPHLORA_REQUIRE_ALL_TESTS WINEPREFIX=$(abspath $(WIN_BUILD))/wine WINEDEBUG=-all \
	  ctest --test-dir $(WIN_BUILD) --output-on-failure -j 2 --timeout 600

# The Qt-free core and its tests with ASan, UBSan and LeakSanitizer, in a
# build folder of their own; the first finding fails its test. The core is
# instrumented at -Og, the tests are built plain at -O0 (CMakeLists.txt),
# with line tables only: enough for the findings' stacks.
test-sanitize: deps
	cmake -S . -B $(SANITIZE_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O0 -g1 -DNDEBUG" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O0 -g1 -DNDEBUG" \
	  -DZEPH_SANITIZE=ON $(CMAKE_FLAGS)
	cmake --build $(SANITIZE_BUILD) -j 2
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1 \
	UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	ctest --test-dir $(SANITIZE_BUILD) --output-on-failure -j 2 --timeout 900

$(FUZZ_BUILD)/build.ninja:
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZEPH_FUZZ=ON $(CMAKE_FLAGS)

fuzz: deps $(FUZZ_BUILD)/build.ninja
	cmake --build $(FUZZ_BUILD)
	scripts/run-fuzzers.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

# FUZZ_RUNS executions per target, one target after another (all of them,
# or FUZZ_TARGETS), with a table of the figures; new coverage is merged
# into fuzz/corpus/.
fuzz-campaign: deps $(FUZZ_BUILD)/build.ninja
	cmake --build $(FUZZ_BUILD)
	scripts/fuzz-campaign.sh $(FUZZ_BUILD) $(FUZZ_RUNS) $(FUZZ_CAMPAIGN_SECONDS) $(FUZZ_TARGETS)

bench: deps
	cmake -S . -B $(BENCH_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DZEPH_BENCH=ON
	cmake --build $(BENCH_BUILD)
	scripts/run-bench.sh $(BENCH_BUILD)

screenshots: build
	scripts/screenshots.sh $(BUILD)

clean:
	rm -rf $(BUILD) $(FUZZ_BUILD) $(BENCH_BUILD) $(DEB_BUILD) $(WIN_BUILD) $(SANITIZE_BUILD)
