# make run   - install what is missing, build the game, play (headless without a display)
# make test  - the same set-up, then every test
# make bench - benchmarks
# make fuzz  - every fuzz target under libFuzzer (clang, ASan + UBSan) for FUZZ_SECONDS each
# make check-asan / check-tsan - the suite (TSan: its threaded parts) under the sanitizers
# make soak  - the long kill loop and input storm, then SOAK_MINUTES of every mode in turn
BUILD ?= build
JOBS ?= $(shell nproc)
BUILD_TYPE ?= RelWithDebInfo
PACKAGES := $(shell sed -e 's/\#.*//' deps/packages.txt)
SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

.PHONY: all deps configure build game run test bench contact-sheet clean fuzz check-asan check-tsan soak

all: build

deps:
	@missing=""; for p in $(PACKAGES); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q "install ok installed" || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  $(SUDO) apt-get update && DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y $$missing; \
	fi

configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) > /dev/null

build: configure
	cmake --build $(BUILD) -j$(JOBS)

# Only the game and its resources: tests and benchmarks are not needed to play.
game: configure
	cmake --build $(BUILD) --target veyrant -j$(JOBS)

run: game
	@if [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ]; then \
	  ./$(BUILD)/veyrant; \
	else \
	  echo "No display: one main-mode run by the auto-player, headless; screenshots in $(BUILD)/screens"; \
	  ./$(BUILD)/veyrant --headless --autoplay --mode Main --seconds 75 --screenshot-dir $(BUILD)/screens; \
	fi

test: build
	cd $(BUILD) && ctest --output-on-failure -j$(JOBS) --timeout 600

bench: build
	@for b in $(BUILD)/bench/bench_*; do [ -x "$$b" ] && echo "== $$b" && "$$b"; done

contact-sheet: build
	./$(BUILD)/tools/assetgen/assetgen --out $(BUILD) --contact-sheet $(BUILD)/contact_sheet.png

FUZZ_SECONDS ?= 60
FUZZ_BUILD ?= build-fuzz
FUZZ_FLAGS := -fsanitize=address,undefined,fuzzer-no-link -fno-sanitize-recover=all -fno-omit-frame-pointer
fuzz: deps
	@CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVEYRANT_FUZZ=ON \
	  "-DCMAKE_C_FLAGS=$(FUZZ_FLAGS)" "-DCMAKE_CXX_FLAGS=$(FUZZ_FLAGS)" > /dev/null
	cmake --build $(FUZZ_BUILD) --target fuzzers -j$(JOBS)
	tools/hardening/run_fuzzers.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

SOAK_MINUTES ?= 20
KILL_ROUNDS ?= 800
STORM_EVENTS ?= 20000
WINDOW_STORM_EVENTS ?= 1500
soak: build
	VEYRANT_KILL_ROUNDS=$(KILL_ROUNDS) ./$(BUILD)/tests/test_hardening --gtest_filter='KillLoop.*'
	VEYRANT_STORM_EVENTS=$(STORM_EVENTS) ./$(BUILD)/tests/test_hardening --gtest_filter='Storm.*'
	VEYRANT_WINDOW_STORM_EVENTS=$(WINDOW_STORM_EVENTS) ./$(BUILD)/tests/test_e2e --gtest_filter='*Storm*'
	./$(BUILD)/tools/veyrant_soak --minutes $(SOAK_MINUTES)

# Sanitizer runs, each in its own build folder (git-ignored like build/).
check-asan: deps
	tools/hardening/sanitize.sh asan build-asan $(JOBS)

check-tsan: deps
	tools/hardening/sanitize.sh tsan build-tsan $(JOBS)

clean:
	rm -rf $(BUILD)
