# Two commands do all the set-up: `make play` and `make test`.
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: deps configure build play test bench package clean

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

bench: build
	@for b in $(BUILD)/bin/bench_*; do echo "== $$b"; $$b; done

# The Debian package idle-ramparts_<version>_<arch>.deb, left in this folder.
package: build
	rm -f $(BUILD)/idle-ramparts_*.deb idle-ramparts_*.deb
	cd $(BUILD) && cpack -G DEB
	cp $(BUILD)/idle-ramparts_*.deb .

clean:
	rm -rf $(BUILD)
