# Velmora Drive — the two everyday commands.
#   make run   install what is missing, build, start the game
#   make test  install what is missing, build, run the whole suite through CTest
#   make asan  the whole suite again under AddressSanitizer + UndefinedBehaviorSanitizer (leaks on)
#   make tsan  the threaded tests under ThreadSanitizer
#   make fuzz  build the libFuzzer targets with clang and run each over its seed corpus
#   make balance  the autopilot's balance report over maps, vehicles, seeds and part levels
#   make pictures  every screen in English and Chinese at 1920x1080 and 1280x720 (PICTURES_DIR=dir)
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
# Executions per fuzz target for `make fuzz` (FUZZ_RUNS=1000000 FUZZ_JOBS=4 for a long session).
FUZZ_RUNS ?= 20000
FUZZ_JOBS ?= 2
# Test programs with threads of their own (web and download watchers, sound decoding, the settings
# checkpointer, simulated SDK callbacks, the dispatcher).
TSAN_TESTS ?= test_engine_core test_engine_audio test_engine_framework_resource test_engine_framework_settings test_engine_framework_basics test_engine_framework_services test_game_ads test_game_analytics test_game_remote_config test_game_app test_game_run

.PHONY: deps fuzz-deps configure build run test asan tsan fuzz bench balance pictures clean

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

# ThreadSanitizer of this compiler cannot place its shadow memory when the kernel randomises
# mappings with more bits than it expects (vm.mmap_rnd_bits above 28 on newer kernels); the threaded
# tests then run without address randomisation, where the machine allows it.
NO_ASLR := $(shell setarch $$(uname -m) -R true 2>/dev/null && echo "setarch $$(uname -m) -R")

tsan: deps
	cmake --preset tsan
	cmake --build --preset tsan -j $(JOBS) --target $(TSAN_TESTS)
	@for t in $(TSAN_TESTS); do echo "== $$t"; \
	  TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$(CURDIR)/tests/sanitizers/tsan.supp" \
	  $(NO_ASLR) build/tsan/$$t --gtest_brief=1 || exit 1; done

# Each target runs FUZZ_RUNS executions in all, split over FUZZ_JOBS processes; new inputs go to
# build/fuzz/corpus/<target>, crashes to build/fuzz/findings/ (copy one into tests/fuzz/corpus/<target>
# once it is fixed, so the replay test keeps it fixed).
fuzz: deps fuzz-deps
	cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS)
	@for f in $(CURDIR)/build/fuzz/fuzz/fuzz_*; do \
	  name=$$(basename $$f); target=$${name#fuzz_}; \
	  dict=; case $$target in table_*|cell_*|settings_*) ;; *) dict=-dict=$(CURDIR)/tests/fuzz/json.dict;; esac; \
	  rm -rf build/fuzz/logs/$$target; mkdir -p build/fuzz/corpus/$$target build/fuzz/findings build/fuzz/logs/$$target; \
	  echo "== $$target: $(FUZZ_RUNS) runs over $(FUZZ_JOBS) jobs"; \
	  ( cd build/fuzz/logs/$$target && $$f -runs=$$(( $(FUZZ_RUNS) / $(FUZZ_JOBS) )) -jobs=$(FUZZ_JOBS) -workers=$(FUZZ_JOBS) \
	      $$dict -artifact_prefix=$(CURDIR)/build/fuzz/findings/$$target- \
	      $(CURDIR)/build/fuzz/corpus/$$target $(CURDIR)/tests/fuzz/corpus/$$target > main.log 2>&1 ); \
	  if grep -q -E 'ERROR:|check failed|runtime error' build/fuzz/logs/$$target/*.log; then \
	    echo "finding in $$target: see build/fuzz/logs/$$target"; exit 1; fi; \
	done

bench: PRESET = release
bench: build
	@for b in $(BUILD_DIR)/bench/velmora_bench*; do [ -x "$$b" ] && "$$b"; done

# BALANCE_ARGS narrows it, e.g. BALANCE_ARGS="--maps 1 --vehicles 1 --career-runs 20".
balance: PRESET = release
balance: build
	$(BUILD_DIR)/balance $(BALANCE_ARGS)

# The gallery: one folder per language and size, one PNG per screen.
PICTURES_DIR ?= build/pictures
pictures: build
	$(BUILD_DIR)/velmora --gallery --screenshot-dir $(PICTURES_DIR)

clean:
	rm -rf build
