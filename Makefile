# Front door: `make run` builds and starts the program, `make test` builds
# everything and runs every test, `make dist` builds the downloads into dist/.

NATIVE   := build/native
SANITIZE := build/sanitize
WIN32    := build/win32
FUZZ     := build/fuzz
BENCH    := build/bench
WASM     := build/wasm
# The page, as `make wasm` gathers it: open its index.html or serve it.
SITE     := $(WASM)/web/site
WEB_PORT ?= 8000
# The page in headless chromium, against the command line's bytes.
WEB_TESTS = PELMARO_SITE=$(SITE) PELMARO_CLI=$(NATIVE)/cli/pelmaro-cli node --test tests/web/*.test.js
JOBS     ?= $(shell nproc)
# Seconds each fuzz target runs in `make fuzz`; `make -j4 fuzz` runs the
# four side by side.
FUZZ_SECONDS ?= 600
FUZZERS  := readers run cli plan decimal_text

.PHONY: all run test dist deps native sanitize fuzzers win32 wasm web web-test bench-web fuzz $(FUZZERS:%=fuzz-%) bench bench-build clean

# Debian's emscripten finds its JavaScript parser (node-acorn) only through
# NODE_PATH; without it em++ fails from -O1 on.
export NODE_PATH := /usr/share/nodejs$(if $(NODE_PATH),:$(NODE_PATH))

all: native win32 wasm

deps:
	@scripts/install-deps.sh

native: deps
	cmake -S . -B $(NATIVE) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(NATIVE) -j $(JOBS)

sanitize: deps
	cmake -S . -B $(SANITIZE) -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang -DPELMARO_SANITIZE=ON
	cmake --build $(SANITIZE) -j $(JOBS)

fuzzers: deps
	cmake -S . -B $(FUZZ) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang -DPELMARO_SANITIZE=ON -DPELMARO_FUZZ=ON
	cmake --build $(FUZZ) -j $(JOBS)

win32: deps
	cmake -S . -B $(WIN32) -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE=cmake/i686-w64-mingw32.cmake
	cmake --build $(WIN32) -j $(JOBS)

# The core compiled to WebAssembly, for the page; its tests run under Node.
wasm: deps
	emcmake cmake -S . -B $(WASM) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(WASM) -j $(JOBS)

run: win32
	scripts/run-wine.sh $(WIN32)/ui/pelmaro.exe

# The browser edition, served on the loopback address until Ctrl-C.
web: wasm
	@echo "The page: http://127.0.0.1:$(WEB_PORT)/ (also $(SITE)/index.html as a file)"
	python3 -m http.server --bind 127.0.0.1 --directory $(SITE) $(WEB_PORT)

# The browser tests' packages, exactly as locked; chromium is Debian's.
tests/web/node_modules/.package-lock.json: tests/web/package.json tests/web/package-lock.json
	cd tests/web && npm ci --no-audit --no-fund

web-test: native wasm tests/web/node_modules/.package-lock.json
	$(WEB_TESTS)

dist: deps
	scripts/dist.sh --jobs $(JOBS)

# The downloads' tests unpack dist/ and run its programs (under Wine with
# the Windows tree's prefix), then build the last commit twice elsewhere.
test: native sanitize fuzzers win32 wasm bench-build dist tests/web/node_modules/.package-lock.json
	cd $(NATIVE) && ctest --output-on-failure -j $(JOBS)
	cd $(WASM) && ctest --output-on-failure -j $(JOBS)
	$(WEB_TESTS)
	cd $(SANITIZE) && ctest --output-on-failure -j $(JOBS)
	cd $(FUZZ) && ctest --output-on-failure -j $(JOBS) -L fuzz
	cd $(WIN32) && ctest --output-on-failure
	tests/dist/downloads_test.sh --dist dist --native $(NATIVE) --win32 $(WIN32)
	tests/dist/reproducible_test.sh --jobs $(JOBS)

# New inputs go to the build's corpus folders, never into the seeds.
fuzz: $(FUZZERS:%=fuzz-%)

$(FUZZERS:%=fuzz-%): fuzz-%: fuzzers
	$(FUZZ)/fuzz/fuzz_$* -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 \
	  -artifact_prefix=$(FUZZ)/fuzz/artifacts/$*- $(FUZZ)/fuzz/corpus/$* fuzz/corpus/$*

# The benchmarks are built by `make test` too, so that they keep compiling.
bench-build: deps
	cmake -S . -B $(BENCH) -DCMAKE_BUILD_TYPE=Release -DPELMARO_BENCH=ON
	cmake --build $(BENCH) -j $(JOBS) --target run_bench

bench: bench-build
	$(BENCH)/bench/run_bench --benchmark_repetitions=11 --benchmark_report_aggregates_only=true

# The page's speed in headless chromium: a click on 計算 to the second frame
# with a table of 1000 rows, the long tasks meanwhile, the time to a painted
# form and to the first calculation beside a bare copy of the HTML, and the
# size; PELMARO_BEFORE_SITE=folder puts another build's figures beside them.
bench-web: wasm tests/web/node_modules/.package-lock.json
	PELMARO_SITE=$(SITE) node bench/web_bench.js

clean:
	rm -rf build dist
