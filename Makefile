# The two everyday commands: `make run` plays, `make test` runs every test.
JOBS ?= $(shell nproc)
BUILD ?= build
# Tests, benchmarks and scripted screenshots play to no device; `make run` uses the real one.
QUIET_AUDIO = SDL_AUDIODRIVER=dummy
# WERROR=ON (as CI runs) makes every compiler warning an error, in every build.
WERROR ?= OFF
CONFIGURE = -DCMAKE_COMPILE_WARNING_AS_ERROR=$(WERROR)

.PHONY: all deps deps-package deps-server deps-test run release server debug asan test test-debug \
        test-asan test-release fuzz bench clean format lint web web-test screenshots golden package serve \
        serve-cluster

all: release

# What building and playing need; the other targets add their own (scripts/install-deps.sh).
deps:
	@bash scripts/install-deps.sh
deps-package:
	@bash scripts/install-deps.sh package
deps-server:
	@bash scripts/install-deps.sh server
deps-test:
	@bash scripts/install-deps.sh test

release: deps
	cmake -S . -B $(BUILD)/release -DCMAKE_BUILD_TYPE=Release -DBLOCKRISE_TESTS=OFF $(CONFIGURE) >/dev/null
	cmake --build $(BUILD)/release -j $(JOBS)

run: release
	$(BUILD)/release/blockrise

# The leaderboard server with its own redis-server, data and secrets under
# $(BUILD)/serve, serving web/dist (`make web` builds it) on 127.0.0.1.
SERVE_PORT ?= 8000
SERVE_REDIS_PORT ?= 6380
server: deps-server
	cmake -S . -B $(BUILD)/server -DCMAKE_BUILD_TYPE=Release -DBLOCKRISE_APP=OFF \
	  -DBLOCKRISE_TESTS=OFF -DBLOCKRISE_SERVER=ON $(CONFIGURE) >/dev/null
	cmake --build $(BUILD)/server -j $(JOBS) --target blockrise-server

# The page is built first, so a fresh clone serves it too.
serve: server web
	bash scripts/serve.sh $(BUILD)/server/server/blockrise-server $(BUILD)/serve $(SERVE_PORT) \
	  $(SERVE_REDIS_PORT)

# The same past one machine, on loopback: haproxy ending TLS in front of
# $(CLUSTER_SERVERS) servers, a Redis primary with a replica and three Sentinels, their
# data, secrets and certificate under $(BUILD)/cluster (scripts/cluster.sh).
CLUSTER_SERVERS ?= 3
serve-cluster: server web
	bash scripts/cluster.sh up $(BUILD)/server/server/blockrise-server $(BUILD)/cluster \
	  $(CLUSTER_SERVERS)

# The Debian package of the release build, $(BUILD)/release/blockrise_VERSION_ARCH.deb.
package: deps-package release
	cd $(BUILD)/release && cpack -G DEB

debug: deps-test
	cmake -S . -B $(BUILD)/debug -DCMAKE_BUILD_TYPE=Debug $(CONFIGURE) >/dev/null
	cmake --build $(BUILD)/debug -j $(JOBS)

asan: deps-test
	cmake -S . -B $(BUILD)/asan -DCMAKE_BUILD_TYPE=Debug -DBLOCKRISE_SANITIZE=ON $(CONFIGURE) >/dev/null
	cmake --build $(BUILD)/asan -j $(JOBS)

test-debug: debug
	cd $(BUILD)/debug && SDL_VIDEODRIVER=dummy $(QUIET_AUDIO) ctest --output-on-failure -j $(JOBS)

test-asan: asan
	cd $(BUILD)/asan && SDL_VIDEODRIVER=dummy $(QUIET_AUDIO) ASAN_OPTIONS=detect_leaks=1 \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ctest --output-on-failure -j $(JOBS)

# The hardened release builds of the game and the server, and the game's package.
test-release: deps-test release server
	cd $(BUILD)/release && ctest --output-on-failure -j $(JOBS)
	cd $(BUILD)/server && ctest --output-on-failure -j $(JOBS)

test: test-debug test-asan test-release

FUZZ_SECONDS ?= 20
fuzz: deps-test
	CXX=clang++ cmake -S . -B $(BUILD)/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DBLOCKRISE_FUZZ=ON -DBLOCKRISE_APP=OFF -DBLOCKRISE_TESTS=OFF -DBLOCKRISE_SERVER=ON $(CONFIGURE) >/dev/null
	cmake --build $(BUILD)/fuzz -j $(JOBS)
	$(QUIET_AUDIO) bash fuzz/run.sh $(BUILD)/fuzz $(FUZZ_SECONDS)

bench: deps-test
	cmake -S . -B $(BUILD)/bench -DCMAKE_BUILD_TYPE=Release -DBLOCKRISE_BENCH=ON -DBLOCKRISE_TESTS=OFF \
	  -DBLOCKRISE_SERVER=ON $(CONFIGURE) >/dev/null
	cmake --build $(BUILD)/bench -j $(JOBS)
	$(QUIET_AUDIO) bash bench/run.sh $(BUILD)/bench

# The browser build: web/dist/ is the whole page, for any static file server.
# The optimizer of Debian's emscripten needs Debian's JS modules on NODE_PATH.
WEB_NODE_PATH ?= /usr/share/nodejs
web:
	@bash scripts/install-web-deps.sh
	emcmake cmake -S web -B $(BUILD)/wasm -DCMAKE_BUILD_TYPE=Release $(CONFIGURE) >/dev/null
	NODE_PATH=$(WEB_NODE_PATH) cmake --build $(BUILD)/wasm -j $(JOBS)

# Scenarios through the wasm core under Node against the desktop driver, the
# service worker in a stand-in scope, then the page in headless Chromium on
# phone-sized touch screens ($(BUILD)/web-test/phone*.png), with the leaderboard server,
# and a first visit's requests as that server sees them.
web-test: web debug
	@bash scripts/install-web-deps.sh --test
	$(QUIET_AUDIO) BLOCKRISE_DESKTOP=$(BUILD)/debug/blockrise node --test web/test/scenarios.mjs
	node --test web/test/worker.mjs
	BLOCKRISE_SCREENSHOT=$(BUILD)/web-test/phone.png node --test web/test/browser.mjs
	node --test web/test/online.mjs
	node --test web/test/served.mjs

# The key screens as docs/screenshots/*.png, from scripted scenes, and the
# page on phones as docs/phone*.png. Only this and `make golden` write into
# the source tree; the tests write under $(BUILD).
screenshots: debug web
	$(QUIET_AUDIO) bash scripts/screenshots.sh $(BUILD)/debug/blockrise docs/screenshots
	bash scripts/contact_sheet.sh docs/screenshots docs
	@bash scripts/install-web-deps.sh --test
	BLOCKRISE_SCREENSHOT=docs/phone.png node --test web/test/browser.mjs

# Makes the golden images of tests/golden/ anew after a change of looks.
golden: debug
	$(QUIET_AUDIO) bash tests/golden_check.sh $(BUILD)/debug/blockrise --update

# Every include follows the layers (scripts/check-layers.sh names them), and
# clang-tidy finds nothing of the checks in .clang-tidy. clang-tidy reads the
# GCC build's flags, whose GCC-only -Wno-restrict would be fatal with WERROR=ON.
lint: deps-test
	bash scripts/check-layers.sh
	cmake -S . -B $(BUILD)/debug -DCMAKE_BUILD_TYPE=Debug $(CONFIGURE) >/dev/null
	@run-clang-tidy -p $(BUILD)/debug -quiet -j $(JOBS) -extra-arg=-Wno-unknown-warning-option \
	  "$(CURDIR)/src/" "$(CURDIR)/server/" \
	  > $(BUILD)/clang-tidy.log 2>&1 && echo "clang-tidy: nothing found" \
	  || { grep -E "warning:|error:" -A3 $(BUILD)/clang-tidy.log; exit 1; }

format:
	find src tests bench fuzz server -name '*.cpp' -o -name '*.h' | xargs clang-format -i

clean:
	rm -rf $(BUILD)
