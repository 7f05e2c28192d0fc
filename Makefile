# Thin wrapper over CMake: `make run`, `make test`, `make bench`, `make assets`,
# `make install`, `make package`, `make lint`.
BUILD      ?= build
RUN_BUILD  ?= build-run
RELEASE_BUILD ?= build-release
CLANG_BUILD ?= build-clang
ASAN_BUILD ?= build-asan
TSAN_BUILD ?= build-tsan
FUZZ_BUILD ?= build-fuzz
FUZZ_TARGETS := psid_fuzz xm_fuzz markup_fuzz manifest_fuzz png_fuzz carried_issue_fuzz
CMAKE_GEN  := -G Ninja
# WERROR=ON or OFF sets warnings as errors; left empty, a build folder keeps what it had.
WERROR     ?=
werror      = $(if $(WERROR),-DQUARNEX_WERROR=$(WERROR))

.PHONY: deps test-deps build run test test-main test-format test-release test-asan test-tsan test-fuzz fuzz-build fuzz-long bench assets clean windows test-windows windows-package web test-web portable test-portable programs install package lint

# What `make run` needs; scripts/install-deps asks for root only when a package is missing.
deps:
	scripts/install-deps

test-deps:
	scripts/install-deps --test

build:
	cmake -S . -B $(BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(werror)
	cmake --build $(BUILD)

# The magazine alone, in a folder of its own: no tests or benchmarks, and no test flags to
# rebuild for.
run: deps
	cmake -S . -B $(RUN_BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUARNEX_TESTS=OFF -DQUARNEX_BENCH=OFF
	cmake --build $(RUN_BUILD) --target quarnex
	$(RUN_BUILD)/app/quarnex

# Every pass builds with warnings as errors; each stage prints its name and how long it took.
test: test-deps
	@scripts/stage format $(MAKE) --no-print-directory test-format
	@scripts/stage main $(MAKE) --no-print-directory test-main WERROR=ON
	@scripts/stage release $(MAKE) --no-print-directory test-release WERROR=ON
	@scripts/stage asan $(MAKE) --no-print-directory test-asan WERROR=ON
	@scripts/stage fuzz $(MAKE) --no-print-directory test-fuzz WERROR=ON
	@scripts/stage tsan $(MAKE) --no-print-directory test-tsan WERROR=ON
	@scripts/stage windows $(MAKE) --no-print-directory test-windows WERROR=ON
	@scripts/stage web $(MAKE) --no-print-directory test-web WERROR=ON

test-main: build
	ctest --test-dir $(BUILD) --output-on-failure

# The C++ files laid out as .clang-format says (those in .clang-format-ignore aside).
test-format:
	scripts/check-format

# The whole tree at -O3 with GCC and with clang: the optimiser's warnings are errors too.
test-release:
	cmake -S . -B $(RELEASE_BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release $(werror)
	cmake --build $(RELEASE_BUILD)
	CXX=clang++ CC=clang cmake -S . -B $(CLANG_BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release $(werror)
	cmake --build $(CLANG_BUILD)

# A report of long functions and magic numbers (.clang-tidy), not a gate.
lint: build
	scripts/lint $(BUILD)

test-asan:
	cmake -S . -B $(ASAN_BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DQUARNEX_SANITIZE=address -DQUARNEX_BENCH=OFF $(werror)
	cmake --build $(ASAN_BUILD)
	ASAN_OPTIONS=detect_leaks=1 ctest --test-dir $(ASAN_BUILD) --output-on-failure -LE real-window

test-tsan:
	cmake -S . -B $(TSAN_BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUARNEX_SANITIZE=thread -DQUARNEX_BENCH=OFF $(werror)
	cmake --build $(TSAN_BUILD)
	ctest --test-dir $(TSAN_BUILD) --output-on-failure -L threads

# The fuzz targets build with clang; each replays its seeds and the inputs of faults found
# before (fuzz/corpus, fuzz/regressions), then runs briefly on fresh random input.
fuzz-build:
	CXX=clang++ CC=clang cmake -S . -B $(FUZZ_BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUARNEX_FUZZ=ON -DQUARNEX_BENCH=OFF $(werror)
	cmake --build $(FUZZ_BUILD) --target $(FUZZ_TARGETS)

test-fuzz: fuzz-build
	for target in $(FUZZ_TARGETS); do \
	  inputs=$$(find fuzz/corpus/$$target fuzz/regressions/$$target -type f 2>/dev/null | sort); \
	  { [ -z "$$inputs" ] || $(FUZZ_BUILD)/fuzz/$$target $$inputs; } && \
	  $(FUZZ_BUILD)/fuzz/$$target -seed=1 -runs=2000 -max_total_time=20 || exit 1; \
	done

# Each fuzz target for FUZZ_SECONDS (ten minutes) from its seeds and dictionary, at low
# priority; its figures go to $(FUZZ_BUILD)/fuzz_long.json for the benchmark summary.
FUZZ_SECONDS ?= 600
fuzz-long: fuzz-build
	nice -n 10 scripts/fuzz $(FUZZ_BUILD) $(FUZZ_SECONDS) $(FUZZ_TARGETS)

# The web build's figures and the long fuzz runs' stand beside the desktop's.
bench: test-deps build web
	QUARNEX_WEB_BUILD=$(WEB_BUILD) QUARNEX_FUZZ_FIGURES=$(FUZZ_BUILD)/fuzz_long.json scripts/run-benchmarks $(BUILD)

assets: build
	cmake --build $(BUILD) --target regenerate-assets

# The installed programs, menu entry, icons, metainfo and manual pages; DESTDIR is honoured.
PREFIX ?= /usr/local
programs:
	cmake -S . -B $(BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) --target quarnex quarnex-tool packaging

install: programs
	cmake --install $(BUILD) --prefix $(PREFIX)

# The Debian package, written to $(BUILD)/package/.
package: test-deps programs
	cd $(BUILD) && cpack

clean:
	rm -rf $(BUILD) $(RUN_BUILD) $(RELEASE_BUILD) $(CLANG_BUILD) $(ASAN_BUILD) $(TSAN_BUILD) $(FUZZ_BUILD) $(WINDOWS_BUILD) $(WEB_BUILD) $(PORTABLE_BUILD)

# Windows: quarnex.exe and quarnex-tool.exe cross-compiled with MinGW-w64 into $(WINDOWS_BUILD);
# the generators come from $(BUILD), which is also the reference of the Windows tests.
WINDOWS_BUILD ?= build-windows
windows:
	scripts/build-windows-deps $(WINDOWS_BUILD)/deps
	cmake -S . -B $(BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) --target quarnex-gen quarnex-tool frame_log
	cmake -S . -B $(WINDOWS_BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUARNEX_BENCH=OFF $(werror) \
	  -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DQUARNEX_WINDOWS_DEPS=$(CURDIR)/$(WINDOWS_BUILD)/deps \
	  -DQUARNEX_HOST_BUILD=$(CURDIR)/$(BUILD)
	cmake --build $(WINDOWS_BUILD)
	scripts/check-windows-imports $(WINDOWS_BUILD)/app/quarnex.exe $(WINDOWS_BUILD)/tools/quarnex-tool/quarnex-tool.exe

# The unit tests as .exe and the checks of the real programs, under Wine in an X server.
test-windows: windows
	scripts/test-windows $(WINDOWS_BUILD)

windows-package: windows
	scripts/windows-package $(WINDOWS_BUILD)

# The web: the magazine's libraries built with Debian's Emscripten into $(WEB_BUILD), zlib and
# libpng from Debian's sources; the generators and the reference come from $(BUILD).
WEB_BUILD ?= build-web
WEB_ENV := NODE_PATH=/usr/share/nodejs
web:
	$(WEB_ENV) scripts/build-web-deps $(WEB_BUILD)/deps
	cmake -S . -B $(BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) --target quarnex-gen quarnex-tool frame_log
	$(WEB_ENV) emcmake cmake -S . -B $(WEB_BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUARNEX_BENCH=OFF \
	  $(werror) -DQUARNEX_HOST_BUILD=$(CURDIR)/$(BUILD) -DQUARNEX_WEB_DEPS=$(CURDIR)/$(WEB_BUILD)/deps
	$(WEB_ENV) cmake --build $(WEB_BUILD)

# The web build under node: its frames and renders equal the desktop build's.
test-web: web
	$(WEB_ENV) ctest --test-dir $(WEB_BUILD) --output-on-failure

# A Linux program for other distributions in $(PORTABLE_BUILD): SDL2 built from Debian's source
# (its X11, Wayland and sound backends opened at run time), libpng, zlib and the C++ runtime
# linked in; $(PORTABLE_BUILD)/quarnex and a tarball with the readers' README, licences, icon
# and menu entry.
PORTABLE_BUILD ?= build-portable
portable:
	scripts/install-deps --portable
	scripts/build-portable-deps $(PORTABLE_BUILD)/deps
	cmake -S . -B $(PORTABLE_BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUARNEX_TESTS=OFF -DQUARNEX_BENCH=OFF \
	  -DQUARNEX_PORTABLE=ON -DQUARNEX_PORTABLE_DEPS=$(CURDIR)/$(PORTABLE_BUILD)/deps $(werror)
	cmake --build $(PORTABLE_BUILD) --target quarnex packaging
	scripts/portable-package $(PORTABLE_BUILD)

# The portable program's library list, and its start in a bare Debian root (debootstrap's, kept
# in $(PORTABLE_BUILD)/root) without SDL or any -dev package; quarnex-tool draws the reference.
test-portable: portable
	cmake --build $(PORTABLE_BUILD) --target quarnex-tool
	tests/portable/portable_test.sh $(PORTABLE_BUILD)
