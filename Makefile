# The two everyday commands: `make run` plays, `make test` runs every test.
JOBS ?= $(shell nproc)
BUILD ?= build
# Tests, benchmarks and scripted screenshots play to no device; `make run` uses the real one.
QUIET_AUDIO = SDL_AUDIODRIVER=dummy

.PHONY: all deps run release debug asan test test-debug test-asan fuzz bench clean format lint \
        web web-test screenshots golden package serve

all: release

deps:
	@bash scripts/install-deps.sh

release: deps
	cmake -S . -B $(BUILD)/release -DCMAKE_BUILD_TYPE=Release -DBLOCKRISE_TESTS=OFF >/dev/null
	cmake --build $(BUILD)/release -j $(JOBS)

run: release
	$(BUILD)/release/blockrise

# The leaderboard server with its own redis-server, data and secrets under
# $(BUILD)/serve, serving web/dist (`make web` builds it) on 127.0.0.1.
SERVE_PORT ?= 8000
SERVE_REDIS_PORT ?= 6380
# The page is built first, so a fresh clone serves it too.
serve: deps web
	cmake -S . -B $(BUILD)/server -DCMAKE_BUILD_TYPE=Release -DBLOCKRISE_APP=OFF \
	  -DBLOCKRISE_TESTS=OFF -DBLOCKRISE_SERVER=ON >/dev/null
	cmake --build $(BUILD)/server -j $(JOBS) --target blockrise-server
	bash scripts/serve.sh $(BUILD)/server/server/blockrise-server $(BUILD)/serve $(SERVE_PORT) \
	  $(SERVE_REDIS_PORT)

# The Debian package of the release build, $(BUILD)/release/blockrise_VERSION_ARCH.deb.
package: release
	cd $(BUILD)/release && cpack -G DEB

debug: deps
	cmake -S . -B $(BUILD)/debug -DCMAKE_BUILD_TYPE=Debug >/dev/null
	cmake --build $(BUILD)/debug -j $(JOBS)

asan: deps
	cmake -S . -B $(BUILD)/asan -DCMAKE_BUILD_TYPE=Debug -DBLOCKRISE_SANITIZE=ON >/dev/null
	cmake --build $(BUILD)/asan -j $(JOBS)

test-debug: debug
	cd $(BUILD)/debug && SDL_VIDEODRIVER=dummy $(QUIET_AUDIO) ctest --output-on-failure -j $(JOBS)

test-asan: asan
	cd $(BUILD)/asan && SDL_VIDEODRIVER=dummy $(QUIET_AUDIO) ASAN_OPTIONS=detect_leaks=1 \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ctest --output-on-failure -j $(JOBS)

test: test-debug test-asan

FUZZ_SECONDS ?= 20
fuzz: deps
	CXX=clang++ cmake -S . -B $(BUILD)/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DBLOCKRISE_FUZZ=ON -DBLOCKRISE_APP=OFF -DBLOCKRISE_TESTS=OFF -DBLOCKRISE_SERVER=ON >/dev/null
	cmake --build $(BUILD)/fuzz -j $(JOBS)
	$(QUIET_AUDIO) bash fuzz/run.sh $(BUILD)/fuzz $(FUZZ_SECONDS)

bench: deps
	cmake -S . -B $(BUILD)/bench -DCMAKE_BUILD_TYPE=Release -DBLOCKRISE_BENCH=ON -DBLOCKRISE_TESTS=OFF \
	  -DBLOCKRISE_SERVER=ON >/dev/null
	cmake --build $(BUILD)/bench -j $(JOBS)
	$(QUIET_AUDIO) bash bench/run.sh $(BUILD)/bench

# The browser build: web/dist/ is the whole page, for any static file server.
# The optimizer of Debian's emscripten needs Debian's JS modules on NODE_PATH.
WEB_NODE_PATH ?= /usr/share/nodejs
web:
	@bash scripts/install-web-deps.sh
	emcmake cmake -S web -B $(BUILD)/wasm -DCMAKE_BUILD_TYPE=Release >/dev/null
	NODE_PATH=$(WEB_NODE_PATH) cmake --build $(BUILD)/wasm -j $(JOBS)

# Scenarios through the wasm core under Node against the desktop driver, the
# service worker in a stand-in scope, then the page in headless Chromium on
# phone-sized touch screens (docs/phone*.png), with the leaderboard server,
# and a first visit's requests as that server sees them.
web-test: web debug
	@bash scripts/install-web-deps.sh --test
	$(QUIET_AUDIO) BLOCKRISE_DESKTOP=$(BUILD)/debug/blockrise node --test web/test/scenarios.mjs
	node --test web/test/worker.mjs
	node --test web/test/browser.mjs
	node --test web/test/online.mjs
	node --test web/test/served.mjs

# The key screens as docs/screenshots/*.png, from scripted scenes.
screenshots: debug
	$(QUIET_AUDIO) bash scripts/screenshots.sh $(BUILD)/debug/blockrise docs/screenshots
	bash scripts/contact_sheet.sh docs/screenshots docs

# Makes the golden images of tests/golden/ anew after a change of looks.
golden: debug
	$(QUIET_AUDIO) bash tests/golden_check.sh $(BUILD)/debug/blockrise --update

# Every include follows the layers (scripts/check-layers.sh names them), and
# clang-tidy finds nothing of the checks in .clang-tidy.
lint: deps
	bash scripts/check-layers.sh
	cmake -S . -B $(BUILD)/debug -DCMAKE_BUILD_TYPE=Debug >/dev/null
	@run-clang-tidy -p $(BUILD)/debug -quiet -j $(JOBS) "$(CURDIR)/src/" "$(CURDIR)/server/" \
	  > $(BUILD)/clang-tidy.log 2>&1 && echo "clang-tidy: nothing found" \
	  || { grep -E "warning:|error:" -A3 $(BUILD)/clang-tidy.log; exit 1; }

format:
	find src tests bench fuzz server -name '*.cpp' -o -name '*.h' | xargs clang-format -i

clean:
	rm -rf $(BUILD)
