# Quick start: `make play` sets up a demo game, `make test` runs every test.
JOBS ?= $(shell nproc)
BUILD := build
SANBUILD := build-san
DEMO := demo

.PHONY: all deps build build-san test bench play clean

all: build

deps:
	@scripts/install-deps.sh

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVANE_WERROR=ON >/dev/null
	cmake --build $(BUILD) -j $(JOBS)

build-san: deps
	cmake -S . -B $(SANBUILD) -DCMAKE_BUILD_TYPE=Debug -DKORVANE_SANITIZE=ON -DKORVANE_WERROR=ON >/dev/null
	cmake --build $(SANBUILD) -j $(JOBS)

test: build build-san
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)
	UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --test-dir $(SANBUILD) --output-on-failure -j $(JOBS)

bench: build
	@for b in $(BUILD)/bin/bench_*; do [ -x "$$b" ] || continue; "$$b" || exit 1; done

play: build
	scripts/make-demo.sh $(DEMO) $(BUILD)/bin

clean:
	rm -rf $(BUILD) $(SANBUILD) $(DEMO)
