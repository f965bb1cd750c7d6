# The two commands of the README: `make run` plays the game, `make test` runs
# every test. Each installs what is missing and builds first.
JOBS ?= $(shell nproc)

.PHONY: run test bench bench-window deps build build-game screenshots effect-pictures format soak fault-soak assets \
  web web-run web-test

deps:
	@scripts/install-deps

build: deps
	cmake --preset dev
	cmake --build --preset dev -j $(JOBS)

# Only the game, not its tests.
build-game: deps
	cmake --preset dev
	cmake --build --preset dev -j $(JOBS) --target commando

# The window where there is a display; the headless tour where there is none.
run: build-game
	@scripts/run-game

# The README's pictures, taken by the game itself in a window on a virtual display.
screenshots: build-game
	mkdir -p docs/screenshots
	SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1280x720x24" \
	  build/dev/commando --config assets/commando.toml --data build/dev/screenshot-data \
	  --script tests/window/screenshots.play
	SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1280x720x24" \
	  build/dev/commando --config assets/commando.toml --data build/dev/screenshot-data \
	  --script tests/window/themes.play
	SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1280x720x24" \
	  build/dev/commando --config assets/commando.toml --data build/dev/screenshot-data \
	  --script tests/window/enemies.play

# Pictures of the impacts and blasts in the window, into build/effects/, to look at.
effect-pictures: build-game
	mkdir -p build/effects
	SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1280x720x24" \
	  build/dev/commando --config assets/commando.toml --data build/dev/effects-data \
	  --script tests/window/effects.play

# Every picture, sound, model and texture under assets/, made again by the project's
# own scripts, byte for byte the files that are committed.
assets: deps
	scripts/make-sprites
	scripts/make-sounds
	scripts/make-models
	scripts/make-textures

# The game in a web browser, built to build/web: index.html, commando.js,
# its WebAssembly and its packed assets. web-run serves it on WEB_ADDRESS
# (127.0.0.1 unless told; 0.0.0.0 reaches a phone on the same network).
WEB_ADDRESS ?= 127.0.0.1
WEB_PORT ?= 8080
web: deps
	@scripts/web-deps
	cmake --preset web
	cmake --build --preset web -j $(JOBS)

web-run: web
	scripts/web-serve --address $(WEB_ADDRESS) --port $(WEB_PORT)

# The page in headless Chromium: touches from the gift into mission 1,
# saves through a reload and a restart, a script's lines as headless.
web-test: web build-game
	scripts/web-test

test: build
	ctest --preset dev -j $(JOBS)

bench: deps
	cmake --preset release
	cmake --build --preset release -j $(JOBS) --target commando commando_bench
	scripts/bench

# The window's frame times (steady and with pop-ups, the worst, the start, a
# crowd of 256 enemies), in software GL (Mesa llvmpipe) with two threads at
# 1280 x 720, beside a bare SDL2 and OpenGL program's measured in the same run.
bench-window: deps
	cmake --preset release
	cmake --build --preset release -j $(JOBS) --target commando commando_bare_window
	scripts/bench-window

# Each fuzzer for FUZZ_SECONDS (60 by default) on its seeds, built by clang
# with libFuzzer and the address and undefined-behaviour sanitizers. Run by
# hand, not by CI.
.PHONY: fuzz
fuzz: deps
	cmake --preset fuzz
	cmake --build build/fuzz -j $(JOBS)
	scripts/fuzz

format:
	scripts/check-format --fix

# The crash soak, run by hand: the game killed at random and its saved data
# checked after every restart. SOAK_KILLS=50 makes a quick run.
SOAK_KILLS ?= 1000
soak: deps
	cmake --preset dev
	cmake --build --preset dev -j $(JOBS) --target commando_soak_player
	scripts/crash-soak --player build/dev/tools/soak/commando_soak_player --config assets/commando.toml \
	  --work build/dev/crash-soak --kills $(SOAK_KILLS)

# The fault soak, run by hand: thousands of missions in one process, the
# simulated services failing at random, invariants checked every frame.
# FAULT_SOAK_MISSIONS=500 makes a quick run; FAULT_SOAK_PRESET names another
# preset to build it with (one that builds into build/PRESET).
FAULT_SOAK_MISSIONS ?= 10000
FAULT_SOAK_SEED ?= 1
FAULT_SOAK_PRESET ?= release
fault-soak: deps
	cmake --preset $(FAULT_SOAK_PRESET)
	cmake --build --preset $(FAULT_SOAK_PRESET) -j $(JOBS) --target commando_fault_soak
	build/$(FAULT_SOAK_PRESET)/tools/soak/commando_fault_soak --work build/$(FAULT_SOAK_PRESET)/fault-soak \
	  --missions $(FAULT_SOAK_MISSIONS) --seed $(FAULT_SOAK_SEED)
