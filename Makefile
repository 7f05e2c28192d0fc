# Thin wrapper over CMake: `make run`, `make test`, `make bench`, `make assets`,
# `make install`, `make package`.
BUILD      ?= build
ASAN_BUILD ?= build-asan
TSAN_BUILD ?= build-tsan
FUZZ_BUILD ?= build-fuzz
FUZZ_TARGETS := psid_fuzz xm_fuzz markup_fuzz png_fuzz carried_issue_fuzz
CMAKE_GEN  := -G Ninja
WERROR     ?= OFF

.PHONY: deps build run test test-main test-asan test-tsan test-fuzz fuzz-build fuzz-long bench assets clean windows test-windows windows-package web test-web programs install package

deps:
	@if [ "$$(id -u)" -eq 0 ]; then scripts/install-deps; else sudo scripts/install-deps; fi

build:
	cmake -S . -B $(BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUARNEX_WERROR=$(WERROR)
	cmake --build $(BUILD)

run: deps build
	$(BUILD)/app/quarnex

# Every test pass builds with warnings as errors.
test: deps
	$(MAKE) test-main WERROR=ON
	$(MAKE) test-asan WERROR=ON
	$(MAKE) test-fuzz WERROR=ON
	$(MAKE) test-tsan WERROR=ON
	$(MAKE) test-windows WERROR=ON
	$(MAKE) test-web WERROR=ON

test-main: build
	ctest --test-dir $(BUILD) --output-on-failure

test-asan:
	cmake -S . -B $(ASAN_BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DQUARNEX_SANITIZE=address -DQUARNEX_BENCH=OFF -DQUARNEX_WERROR=$(WERROR)
	cmake --build $(ASAN_BUILD)
	ASAN_OPTIONS=detect_leaks=1 ctest --test-dir $(ASAN_BUILD) --output-on-failure -LE real-window

test-tsan:
	cmake -S . -B $(TSAN_BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUARNEX_SANITIZE=thread -DQUARNEX_BENCH=OFF -DQUARNEX_WERROR=$(WERROR)
	cmake --build $(TSAN_BUILD)
	ctest --test-dir $(TSAN_BUILD) --output-on-failure -L threads

# The fuzz targets build with clang and each runs briefly on fresh random input.
fuzz-build:
	CXX=clang++ CC=clang cmake -S . -B $(FUZZ_BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUARNEX_FUZZ=ON -DQUARNEX_BENCH=OFF -DQUARNEX_WERROR=$(WERROR)
	cmake --build $(FUZZ_BUILD) --target $(FUZZ_TARGETS)

test-fuzz: fuzz-build
	for target in $(FUZZ_TARGETS); do $(FUZZ_BUILD)/fuzz/$$target -seed=1 -runs=2000 -max_total_time=20 || exit 1; done

# Each fuzz target for ten minutes from its seeds and dictionary, at low priority.
fuzz-long: fuzz-build
	nice -n 10 scripts/fuzz $(FUZZ_BUILD) 600 $(FUZZ_TARGETS)

bench: deps build
	scripts/run-benchmarks $(BUILD)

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
package: deps programs
	cd $(BUILD) && cpack

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(TSAN_BUILD) $(FUZZ_BUILD) $(WINDOWS_BUILD) $(WEB_BUILD)

# Windows: quarnex.exe and quarnex-tool.exe cross-compiled with MinGW-w64 into $(WINDOWS_BUILD);
# the generators come from $(BUILD), which is also the reference of the Windows tests.
WINDOWS_BUILD ?= build-windows
windows:
	scripts/build-windows-deps $(WINDOWS_BUILD)/deps
	cmake -S . -B $(BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) --target issuec icongen quarnex-tool frame_log
	cmake -S . -B $(WINDOWS_BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUARNEX_BENCH=OFF -DQUARNEX_WERROR=$(WERROR) \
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
	cmake --build $(BUILD) --target issuec quarnex-tool frame_log
	$(WEB_ENV) emcmake cmake -S . -B $(WEB_BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUARNEX_BENCH=OFF \
	  -DQUARNEX_WERROR=$(WERROR) -DQUARNEX_HOST_BUILD=$(CURDIR)/$(BUILD) -DQUARNEX_WEB_DEPS=$(CURDIR)/$(WEB_BUILD)/deps
	$(WEB_ENV) cmake --build $(WEB_BUILD)

# The web build under node: its frames and renders equal the desktop build's.
test-web: web
	$(WEB_ENV) ctest --test-dir $(WEB_BUILD) --output-on-failure
