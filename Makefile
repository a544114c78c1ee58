# Two commands do all the set-up: `make play` and `make test`.
BUILD ?= build
JOBS ?= $(shell nproc)

ASAN_BUILD ?= build-asan
TSAN_BUILD ?= build-tsan
# The modules that run threads: the store's checkpointer and backups, the audio mixer, the
# backend's screenshot writer.
TSAN_TESTS = test_engine_storage test_engine_audio test_engine_backend
TSAN_REGEX = ^test_engine_(storage|audio|backend)$$
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 600
# The sanitized suite: any report fails the test; fontconfig's process-long caches (reached
# through librsvg's text) are the one leak suppressed, by library name.
SANITIZER_ENV = ASAN_OPTIONS=halt_on_error=1:detect_leaks=1 \
	UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
	LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp:print_suppressions=0

.PHONY: deps configure build play test tidy bench balance package clean test-asan fuzz-build fuzz fuzz-short

deps:
	@bash scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

play: build
	./$(BUILD)/bin/ramparts

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# clang-tidy's fault-finding checks (.clang-tidy) over src/ and tools/, one process per job.
tidy: configure
	@JOBS=$(JOBS) bash scripts/tidy.sh $(BUILD)

# The whole suite again under AddressSanitizer and UndefinedBehaviorSanitizer.
test-asan: deps
	@cmake -S . -B $(ASAN_BUILD) -G Ninja -DRAMPARTS_SANITIZE=ON
	@cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && $(SANITIZER_ENV) ctest --output-on-failure -j $(JOBS)

# The threaded modules' tests under ThreadSanitizer; only their programs are built.
test-tsan: deps
	@cmake -S . -B $(TSAN_BUILD) -G Ninja -DRAMPARTS_TSAN=ON
	@cmake --build $(TSAN_BUILD) -j $(JOBS) --target $(TSAN_TESTS)
	cd $(TSAN_BUILD) && TSAN_OPTIONS=halt_on_error=1:abort_on_error=1 \
		ctest --output-on-failure -j $(JOBS) -R '$(TSAN_REGEX)'

# The readers' fuzz targets, built with clang and libFuzzer in their own folder.
fuzz-build: deps
	@CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -G Ninja -DRAMPARTS_FUZZ=ON
	@cmake --build $(FUZZ_BUILD) -j $(JOBS) --target ramparts_fuzzers

# `make fuzz` runs each target for FUZZ_SECONDS (default 10 minutes); CI runs 20 s each.
fuzz: fuzz-build
	bash tests/fuzz/run.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

fuzz-short: fuzz-build
	bash tests/fuzz/run.sh $(FUZZ_BUILD) 20

bench: build
	@for b in $(BUILD)/bin/bench_*; do echo "== $$b"; $$b; done

# The real game played by each simulated player and seed (active 2 simulated days, regular,
# idle and casual 30), one process per run on every core; prints the pacing gates with a
# figure for every player, fails when one fails, and redraws docs/balance.png.
balance: build
	@BUILD=$(BUILD) JOBS=$(JOBS) bash scripts/balance.sh

# The Debian package idle-ramparts_<version>_<arch>.deb, left in this folder.
package: build
	rm -f $(BUILD)/idle-ramparts_*.deb idle-ramparts_*.deb
	cd $(BUILD) && cpack -G DEB
	cp $(BUILD)/idle-ramparts_*.deb .

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(TSAN_BUILD) $(FUZZ_BUILD)
