# Front door: every target installs what is missing first.
JOBS        ?= $(shell nproc)
FUZZ_SECONDS ?= 20
CMAKE_COMMON = -G Ninja -DCMAKE_EXPORT_COMPILE_COMMANDS=ON

.PHONY: all deps profile build build-asan test run bench fuzz clean

all: build

deps:
	@scripts/install-deps

# Release is compiled with a profile of the engine running everyday scripts
# (scripts/profile-training/), taken from an instrumented build of the
# engine in build/profile/.
PROFILE_DATA = $(CURDIR)/build/profile/data

build/profile/build.ninja: | deps
	cmake -S . -B build/profile $(CMAKE_COMMON) -DCMAKE_BUILD_TYPE=Release -DKESTROVA_TESTS=OFF \
		-DKESTROVA_BENCH=OFF -DKESTROVA_PROFILE_GENERATE=$(PROFILE_DATA)

build/release/build.ninja: | deps
	cmake -S . -B build/release $(CMAKE_COMMON) -DCMAKE_BUILD_TYPE=Release -DKESTROVA_PROFILE_USE=$(PROFILE_DATA)

build/asan/build.ninja: | deps
	cmake -S . -B build/asan $(CMAKE_COMMON) -DCMAKE_BUILD_TYPE=Debug -DKESTROVA_SANITIZE=ON -DKESTROVA_BENCH=OFF

profile: deps build/profile/build.ninja
	cmake --build build/profile -j $(JOBS) --target run-handler
	scripts/train-profile build/profile/bin/run-handler $(PROFILE_DATA) scripts/profile-training

build: profile build/release/build.ninja
	cmake --build build/release -j $(JOBS)

build-asan: deps build/asan/build.ninja
	cmake --build build/asan -j $(JOBS)

test: build build-asan
	cd build/release && ctest --output-on-failure -j $(JOBS)
	cd build/asan && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
		ctest --output-on-failure -j $(JOBS)

# The demo installer: its script-only main stack and the small payload
# folder beside it packed into a copy of the engine, run headless into a
# temporary folder, whose tree is shown.
DEMO_STACK = tools/demo/installer.kscript
DEMO_PAYLOAD = tools/demo/payload
DEMO_INSTALLER = build/release/demo-installer

run: build
	build/release/bin/kestrova-pack build -o $(DEMO_INSTALLER) --main $(DEMO_STACK) --payload $(DEMO_PAYLOAD)
	@target=$$(mktemp -d)/installed; \
		echo "starting $(DEMO_INSTALLER) -u $$target (headless)"; \
		timeout 60 $(DEMO_INSTALLER) -u "$$target"; status=$$?; \
		echo "the demo installer stopped with status $$status"; \
		if [ -d "$$target" ]; then echo "what it installed:"; (cd "$$target" && find . -mindepth 1 | sort); fi; \
		rm -rf "$$(dirname "$$target")"; exit $$status

bench: build
	scripts/run-benchmarks build/release/bin

fuzz: deps
	cmake -S . -B build/fuzz $(CMAKE_COMMON) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
		-DKESTROVA_FUZZ=ON -DKESTROVA_TESTS=OFF -DKESTROVA_BENCH=OFF
	cmake --build build/fuzz -j $(JOBS)
	scripts/run-fuzzers build/fuzz/bin $(FUZZ_SECONDS)

clean:
	rm -rf build
