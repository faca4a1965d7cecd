# Front door: `make run` builds and starts the program, `make test` builds
# everything and runs every test.

NATIVE   := build/native
SANITIZE := build/sanitize
WIN32    := build/win32
JOBS     ?= $(shell nproc)

.PHONY: all run test deps native sanitize win32 clean

all: native win32

deps:
	@scripts/install-deps.sh

native: deps
	cmake -S . -B $(NATIVE) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(NATIVE) -j $(JOBS)

sanitize: deps
	cmake -S . -B $(SANITIZE) -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang -DPELMARO_SANITIZE=ON
	cmake --build $(SANITIZE) -j $(JOBS)

win32: deps
	cmake -S . -B $(WIN32) -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE=cmake/i686-w64-mingw32.cmake
	cmake --build $(WIN32) -j $(JOBS)

run: win32
	scripts/run-wine.sh $(WIN32)/ui/pelmaro.exe

test: native sanitize win32
	cd $(NATIVE) && ctest --output-on-failure -j $(JOBS)
	cd $(SANITIZE) && ctest --output-on-failure -j $(JOBS)
	cd $(WIN32) && ctest --output-on-failure

clean:
	rm -rf build
