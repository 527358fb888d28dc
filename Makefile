# Velmora Drive — the two everyday commands.
#   make run   install what is missing, build, start the game
#   make test  install what is missing, build, run the whole suite through CTest
#   make asan  the whole suite again under AddressSanitizer + UndefinedBehaviorSanitizer (leaks on)
#   make tsan  the threaded tests under ThreadSanitizer
#   make fuzz  build the libFuzzer targets with clang and run each over its seed corpus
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

# Only the fuzz preset needs these (clang with libFuzzer and its sanitizer runtimes).
FUZZ_PACKAGES := clang-14 libclang-rt-14-dev
# Executions per fuzz target for `make fuzz` (FUZZ_RUNS=1000000 for a long session).
FUZZ_RUNS ?= 20000
# Test programs with threads of their own (worker threads, simulated SDK callbacks, dispatcher).
TSAN_TESTS ?= test_engine_core test_engine_framework_basics test_engine_framework_services test_game_ads test_game_app

.PHONY: deps fuzz-deps configure build run test asan tsan fuzz bench clean

deps:
	@missing=$$(for p in $(DEB_PACKAGES); do \
	    dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q 'install ok installed' || echo $$p; done); \
	if [ -n "$$missing" ]; then \
	  echo "Installing missing packages:" $$missing; \
	  $(SUDO) apt-get update && DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y $$missing; \
	fi

fuzz-deps:
	@$(MAKE) --no-print-directory deps DEB_PACKAGES="$(FUZZ_PACKAGES)"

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

# Clean sanitizer builds live in their own build folders; ASAN_OPTIONS / UBSAN_OPTIONS / LSAN_OPTIONS
# come from the asan test preset.
asan: deps
	cmake --preset asan
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan -j $(JOBS)

tsan: deps
	cmake --preset tsan
	cmake --build --preset tsan -j $(JOBS) --target $(TSAN_TESTS)
	@for t in $(TSAN_TESTS); do echo "== $$t"; \
	  TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$(CURDIR)/tests/sanitizers/tsan.supp" \
	  build/tsan/$$t --gtest_brief=1 || exit 1; done

fuzz: deps fuzz-deps
	cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS)
	@for f in build/fuzz/fuzz/fuzz_*; do \
	  name=$$(basename $$f); corpus=tests/fuzz/corpus/$${name#fuzz_}; \
	  echo "== $$name ($(FUZZ_RUNS) runs)"; \
	  mkdir -p build/fuzz/findings/$$name; \
	  dict=; case $$name in fuzz_table_*|fuzz_cell_*|fuzz_settings_*) ;; *) dict=-dict=tests/fuzz/json.dict;; esac; \
	  mkdir -p build/fuzz/corpus/$$name; \
	  $$f -runs=$(FUZZ_RUNS) $$dict -artifact_prefix=build/fuzz/findings/$$name/ build/fuzz/corpus/$$name $$corpus || exit 1; \
	done

bench: PRESET = release
bench: build
	@for b in $(BUILD_DIR)/bench/velmora_bench*; do [ -x "$$b" ] && "$$b"; done

clean:
	rm -rf build
