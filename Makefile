# Thin wrapper over CMake: `make run`, `make test`, `make bench`, `make assets`.
BUILD      ?= build
ASAN_BUILD ?= build-asan
TSAN_BUILD ?= build-tsan
CMAKE_GEN  := -G Ninja

.PHONY: deps build run test test-main test-asan test-tsan bench assets clean

deps:
	@if [ "$$(id -u)" -eq 0 ]; then scripts/install-deps; else sudo scripts/install-deps; fi

build:
	cmake -S . -B $(BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD)

run: deps build
	$(BUILD)/app/quarnex

test: deps
	$(MAKE) test-main
	$(MAKE) test-asan
	$(MAKE) test-tsan

test-main: build
	ctest --test-dir $(BUILD) --output-on-failure

test-asan:
	cmake -S . -B $(ASAN_BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DQUARNEX_SANITIZE=address -DQUARNEX_BENCH=OFF
	cmake --build $(ASAN_BUILD)
	ASAN_OPTIONS=detect_leaks=1 ctest --test-dir $(ASAN_BUILD) --output-on-failure -LE real-window

test-tsan:
	cmake -S . -B $(TSAN_BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUARNEX_SANITIZE=thread -DQUARNEX_BENCH=OFF
	cmake --build $(TSAN_BUILD)
	ctest --test-dir $(TSAN_BUILD) --output-on-failure -L threads

bench: deps build
	scripts/run-benchmarks $(BUILD)

assets: build
	cmake --build $(BUILD) --target regenerate-assets

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(TSAN_BUILD)
