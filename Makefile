# Front door: `make run` builds and starts the program, `make test` builds
# everything and runs every test, `make dist` builds the downloads into dist/.

NATIVE   := build/native
SANITIZE := build/sanitize
WIN32    := build/win32
FUZZ     := build/fuzz
BENCH    := build/bench
WASM     := build/wasm
JOBS     ?= $(shell nproc)
# Seconds each fuzz target runs in `make fuzz`; `make -j4 fuzz` runs the
# four side by side.
FUZZ_SECONDS ?= 600
FUZZERS  := readers run cli plan decimal_text

.PHONY: all run test dist deps native sanitize fuzzers win32 wasm fuzz $(FUZZERS:%=fuzz-%) bench clean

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

dist: deps
	scripts/dist.sh --jobs $(JOBS)

# The downloads' tests unpack dist/ and run its programs (under Wine with
# the Windows tree's prefix), then build the last commit twice elsewhere.
test: native sanitize fuzzers win32 wasm dist
	cd $(NATIVE) && ctest --output-on-failure -j $(JOBS)
	cd $(WASM) && ctest --output-on-failure -j $(JOBS)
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

bench: deps
	cmake -S . -B $(BENCH) -DCMAKE_BUILD_TYPE=Release -DPELMARO_BENCH=ON
	cmake --build $(BENCH) -j $(JOBS) --target run_bench
	$(BENCH)/bench/run_bench --benchmark_repetitions=11 --benchmark_report_aggregates_only=true

clean:
	rm -rf build dist
