# make run   - install what is missing, build the game, play (headless without a display)
# make test  - the same set-up, then every test
# make bench - benchmarks
# make web   - the browser build in build-web/ (libraries from Debian sources, cached)
# make web-serve - serve build-web/ on 127.0.0.1
# make fuzz  - every fuzz target under libFuzzer (clang, ASan + UBSan) for FUZZ_SECONDS each
# make check-asan / check-tsan - the suite (TSan: its threaded parts) under the sanitizers
# make soak  - the long kill loop and input storm, then SOAK_MINUTES of every mode in turn
# make install PREFIX=DIR - the game, its resources, menu entry, icon and metadata under DIR (/usr/local)
# make deb   - a Debian package of the same in $(BUILD)/
BUILD ?= build
JOBS ?= $(shell nproc)
BUILD_TYPE ?= RelWithDebInfo
PACKAGES := $(shell sed -e 's/\#.*//' deps/packages.txt)
SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

.PHONY: all deps configure build game install deb run test bench contact-sheet clean web web-serve web-test web-bench fuzz check-asan check-tsan soak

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

PREFIX ?= /usr/local
install: game
	cmake --install $(BUILD) --prefix $(PREFIX)

deb: game
	cd $(BUILD) && cpack -G DEB
	@ls $(BUILD)/veyrant_*.deb

run: game
	@if [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ]; then \
	  ./$(BUILD)/veyrant; \
	else \
	  echo "No display: one main-mode run by the auto-player, headless; screenshots in $(BUILD)/screens"; \
	  ./$(BUILD)/veyrant --headless --autoplay --mode Main --seconds 75 --screenshot-dir $(BUILD)/screens; \
	fi

test: build web
	cd $(BUILD) && ctest --output-on-failure -j$(JOBS) --timeout 600
	$(MAKE) --no-print-directory web-test

# --- the browser build ---------------------------------------------------
WEB_BUILD ?= build-web
WEB_PORT ?= 8080
# emcc's node needs the modules Debian's emscripten depends on.
WEB_ENV := NODE_PATH=/usr/share/nodejs

# The pictures, sounds and fonts come from a native assetgen run.
web: configure
	cmake --build $(BUILD) --target assets -j$(JOBS)
	@prefix=$$(JOBS=$(JOBS) tools/web/deps.sh) && \
	  $(WEB_ENV) emcmake cmake -S . -B $(WEB_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release \
	    -DVEYRANT_WEB_PREFIX="$$prefix" -DVEYRANT_WEB_RES="$(abspath $(BUILD))" > /dev/null
	$(WEB_ENV) cmake --build $(WEB_BUILD) -j$(JOBS)
	@title=$(BUILD)/res/home/title_nihongdeng.png; \
	for n in 192 512; do \
	  [ $(WEB_BUILD)/icon-$$n.png -nt $$title ] || \
	  convert $$title -resize $$((n * 9 / 10))x$$((n * 9 / 10)) -background black -gravity center \
	    -extent $${n}x$$n $(WEB_BUILD)/icon-$$n.png; \
	done
	@echo "web build in $(WEB_BUILD)/ (make web-serve to play)"

web-serve:
	@[ -f $(WEB_BUILD)/veyrant.wasm ] || { echo "no browser build: make web first"; exit 1; }
	@echo "Serving $(WEB_BUILD) at http://127.0.0.1:$(WEB_PORT)/"
	cd $(WEB_BUILD) && python3 -m http.server $(WEB_PORT) --bind 127.0.0.1

# The game in headless Chromium as a phone: touch, tilt, stored settings, offline.
web-test:
	@cd tests/web && { [ -d node_modules ] && [ node_modules/.package-lock.json -nt package-lock.json ] || npm ci --no-audit --no-fund; }
	node tests/web/browser_test.mjs --build $(WEB_BUILD) --shots $(WEB_BUILD)/screens

# Load to home, frames per second of an auto-played main run, the download.
web-bench: web
	@cd tests/web && { [ -d node_modules ] && [ node_modules/.package-lock.json -nt package-lock.json ] || npm ci --no-audit --no-fund; }
	node tests/web/browser_test.mjs --build $(WEB_BUILD) --shots $(WEB_BUILD)/screens --only home-and-play,autoplay-main-run

# Every benchmark's output, then the headline lines together: each
# benchmark's lines starting with "headline:" (its last line when it has none).
bench: build
	@for b in $(BUILD)/bench/bench_*; do case "$$b" in *.out) continue;; esac; \
	  [ -x "$$b" ] && echo "== $$b" && "$$b" | tee "$$b.out"; done; \
	echo "== headlines"; \
	for b in $(BUILD)/bench/bench_*; do case "$$b" in *.out) continue;; esac; [ -f "$$b.out" ] || continue; \
	  { grep '^headline:' "$$b.out" || tail -n 1 "$$b.out"; } | \
	    sed -e 's/\x1b\[[0-9;]*m//g' -e 's/^headline: *//' -e "s|^|$$(basename $$b): |"; done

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
	VEYRANT_KILL_ROUNDS=$(KILL_ROUNDS) ./$(BUILD)/tests/test_hardening --gtest_filter='KillLoopTest.*'
	VEYRANT_STORM_EVENTS=$(STORM_EVENTS) ./$(BUILD)/tests/test_hardening --gtest_filter='StormTest.*'
	VEYRANT_WINDOW_STORM_EVENTS=$(WINDOW_STORM_EVENTS) ./$(BUILD)/tests/test_e2e --gtest_filter='*Storm*'
	./$(BUILD)/tools/veyrant_soak --minutes $(SOAK_MINUTES)

# Sanitizer runs, each in its own build folder (git-ignored like build/).
check-asan: deps
	tools/hardening/sanitize.sh asan build-asan $(JOBS)

check-tsan: deps
	tools/hardening/sanitize.sh tsan build-tsan $(JOBS)

clean:
	rm -rf $(BUILD) $(WEB_BUILD)
