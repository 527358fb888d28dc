# Velmora Drive — the two everyday commands.
#   make run   install what is missing, build, start the game
#   make test  install what is missing, build, run the whole suite through CTest
# Both work on a fresh Debian machine; nothing is downloaded except Debian packages.

PRESET ?= default
BUILD_DIR ?= build/$(PRESET)
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

DEB_PACKAGES := cmake g++ make pkg-config \
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libbox2d-dev libopenal-dev \
  libstb-dev libvorbis-dev nlohmann-json3-dev libsqlite3-dev libsodium-dev \
  libcpp-httplib-dev libfmt-dev libimgui-dev fonts-dejavu-core fonts-wqy-microhei \
  libgtest-dev libgmock-dev libbenchmark-dev sqlite3

SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

.PHONY: deps configure build run test bench clean

deps:
	@missing=$$(for p in $(DEB_PACKAGES); do \
	    dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q 'install ok installed' || echo $$p; done); \
	if [ -n "$$missing" ]; then \
	  echo "Installing missing packages:" $$missing; \
	  $(SUDO) apt-get update && DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y $$missing; \
	fi

configure: deps
	cmake --preset $(PRESET)

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	@if [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ]; then \
	  $(BUILD_DIR)/velmora $(ARGS); \
	else \
	  echo "No display found: playing one run headless under the autopilot instead."; \
	  $(BUILD_DIR)/velmora --headless --autopilot --runs 1 --summary $(ARGS); \
	fi

test: build
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)

bench: PRESET = release
bench: build
	@for b in $(BUILD_DIR)/bench/velmora_bench*; do [ -x "$$b" ] && "$$b"; done

clean:
	rm -rf build
