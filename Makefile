# The two commands of the README: `make run` plays the game, `make test` runs
# every test. Each installs what is missing and builds first.
JOBS ?= $(shell nproc)

.PHONY: run test bench deps build format

deps:
	@scripts/install-deps

build: deps
	cmake --preset dev
	cmake --build --preset dev -j $(JOBS)

run: build
	build/dev/commando --headless --data build/dev/play-data --script assets/demo.play

test: build
	ctest --preset dev -j $(JOBS)

bench: deps
	cmake --preset release
	cmake --build --preset release -j $(JOBS) --target commando_bench
	build/release/bench/commando_bench

format:
	find src tests bench -name '*.h' -o -name '*.cpp' | xargs clang-format -i
