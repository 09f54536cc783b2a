# Two commands do all set-up on a fresh Debian machine:
#   make run    installs what is missing, builds, starts the reference web service on a free
#               loopback port, opens the window against it, and stops the service when the
#               window closes
#   make test   installs what is missing, builds, and runs the whole test suite
BUILD ?= build
BUILD_TYPE ?= RelWithDebInfo
JOBS ?= $(shell nproc)
# CI sets TARNWICK_WERROR=ON: a warning fails the build there.
TARNWICK_WERROR ?= OFF

.PHONY: all deps configure build run test test-sanitize fuzz bench format lint install package package-check clean

all: build

deps:
	@bash scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DTARNWICK_WERROR=$(TARNWICK_WERROR) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@bash scripts/run.sh $(BUILD)

test: build
	@cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# The whole suite once more under AddressSanitizer and UndefinedBehaviorSanitizer.
test-sanitize: deps
	@cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTARNWICK_SANITIZE=ON -DTARNWICK_BENCH=OFF -DTARNWICK_WERROR=$(TARNWICK_WERROR) >/dev/null
	@cmake --build build-sanitize -j $(JOBS)
	@cd build-sanitize && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# Each libFuzzer target (clang, ASan, UBSan) for FUZZ_SECONDS on its seed corpus in
# fuzz/corpus/<name>; what it finds new goes to build-fuzz/corpus, never into the repository.
FUZZ_SECONDS ?= 30
fuzz: deps
	@CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARNWICK_FUZZ=ON -DTARNWICK_BENCH=OFF >/dev/null
	@cmake --build build-fuzz -j $(JOBS) --target tarnwick_fuzzers
	@bash scripts/run-fuzzers.sh build-fuzz $(FUZZ_SECONDS)

bench: BUILD_TYPE = Release
bench: configure
	@cmake --build $(BUILD) -j $(JOBS) --target tarnwick_bench
	@QT_QPA_PLATFORM=offscreen $(BUILD)/bench/tarnwick_bench

format:
	@clang-format -i $$(git ls-files '*.cpp' '*.h')

# clang-tidy with the checks of .clang-tidy on the program's sources (not the generated ones).
lint: build
	@run-clang-tidy -quiet -p $(BUILD) -j $(JOBS) -header-filter='^$(CURDIR)/src/' \
		'^$(CURDIR)/src/.*\.cpp$$'

install: build
	@cmake --install $(BUILD) --prefix $(or $(PREFIX),/opt/tarnwick)

# The Debian package, $(BUILD)/tarnwick_<version>_<arch>.deb.
package: build
	@cd $(BUILD) && cpack -G DEB -C $(BUILD_TYPE) >/dev/null && ls -1 $$PWD/tarnwick_*.deb

# The package validated and installed into a fresh Debian root (root and the Debian mirror).
package-check: package
	@bash scripts/package-check.sh $(BUILD)

clean:
	@rm -rf $(BUILD) build-sanitize build-fuzz
