# make run   - install what is missing, build the game, play (headless without a display)
# make test  - the same set-up, then every test
# make bench - benchmarks
BUILD ?= build
JOBS ?= $(shell nproc)
BUILD_TYPE ?= RelWithDebInfo
PACKAGES := $(shell sed -e 's/\#.*//' deps/packages.txt)
SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

.PHONY: all deps configure build game run test bench contact-sheet clean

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

clean:
	rm -rf $(BUILD)
