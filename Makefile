# Quick start: `make play` sets up a demo game, `make test` runs every test.
JOBS ?= $(shell nproc)
BUILD := build
SANBUILD := build-san
FUZZBUILD := build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_TARGETS := $(basename $(notdir $(wildcard tests/fuzz/*_fuzz.cc)))
DEMO := demo
PREFIX ?= /usr/local
# ccache (when present) shares compilations between clones of the tree.
export CCACHE_BASEDIR := $(CURDIR)
export CCACHE_NOHASHDIR := 1

.PHONY: all deps build build-san test faults fuzz bench play install clean

all: build

deps:
	@scripts/install-deps.sh

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVANE_WERROR=ON -DKORVANE_STATIC_RUNTIME=ON >/dev/null
	cmake --build $(BUILD) -j $(JOBS)

build-san: deps
	cmake -S . -B $(SANBUILD) -DCMAKE_BUILD_TYPE=Debug -DKORVANE_SANITIZE=ON -DKORVANE_WERROR=ON >/dev/null
	cmake --build $(SANBUILD) -j $(JOBS)

test: build build-san
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)
	UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --test-dir $(SANBUILD) --output-on-failure -j $(JOBS)

# Every fault point of dailyexec on the largest game, and 400 random kills;
# `make test` runs a sample of them. Then eight nodes playing at once for 100
# calls each (`make test` plays 6); KORVANE_STRESS_SEED=N repeats a run.
faults: build
	KORVANE_FAULTS=full $(BUILD)/bin/fault_tests
	KORVANE_FAULTS=full $(BUILD)/bin/caller_tests --gtest_filter='ConcurrentCallers.*'

# Each fuzz target for FUZZ_SECONDS with libFuzzer (clang), starting from the
# checked-in corpus; what it finds new goes to build-fuzz/corpus/, a crashing
# input to build-fuzz/crash-*. (The paths are absolute: the file readers'
# targets work in a directory of their own.)
fuzz: deps
	cmake -S . -B $(FUZZBUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DKORVANE_FUZZ=ON >/dev/null
	cmake --build $(FUZZBUILD) -j $(JOBS) --target $(FUZZ_TARGETS)
	@for t in $(FUZZ_TARGETS); do \
	  mkdir -p $(FUZZBUILD)/corpus/$$t; \
	  echo "== $$t, $(FUZZ_SECONDS) s"; \
	  out=$$($(FUZZBUILD)/bin/$$t -max_total_time=$(FUZZ_SECONDS) -max_len=4096 -print_final_stats=1 \
	    -artifact_prefix=$(CURDIR)/$(FUZZBUILD)/ \
	    $(CURDIR)/$(FUZZBUILD)/corpus/$$t $(CURDIR)/tests/fuzz/corpus/$$t 2>&1); rc=$$?; \
	  echo "$$out" | grep -aE "^stat::(number_of_executed_units|new_units_added)|ERROR|SUMMARY|Done"; \
	  [ $$rc -eq 0 ] || exit 1; \
	done

bench: build
	@for b in $(BUILD)/bin/bench_*; do [ -x "$$b" ] || continue; "$$b" || exit 1; done

# The programs in $(PREFIX)/bin, the example parameter file and the sample
# texts in $(PREFIX)/share/korvane.
install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

# Only the programs: a new sysop is playing within a minute, tests unbuilt.
PROGRAMS := gameinit dailyexec gameplay sysedit
play: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVANE_STATIC_RUNTIME=ON >/dev/null
	cmake --build $(BUILD) -j $(JOBS) --target $(PROGRAMS)
	scripts/make-demo.sh $(DEMO) $(BUILD)/bin
	cd $(DEMO) && "$(CURDIR)/$(BUILD)/bin/gameplay"

clean:
	rm -rf $(BUILD) $(SANBUILD) $(FUZZBUILD) $(DEMO)
