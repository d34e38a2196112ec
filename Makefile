# SPDX-License-Identifier: MIT
# The two commands: `make run` and `make test`. Each installs what is missing, then builds.
BUILD := build
JOBS := $(shell nproc)

.PHONY: run test sanitized-test bench package clean

# A first build for running only needs no test packages; make test turns the tests on.
run:
	@scripts/install-deps run
	@test -f $(BUILD)/build.ninja || cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF
	cmake --build $(BUILD) --target clipview
	./$(BUILD)/clipview

# Every test, then all of them again under AddressSanitizer and UndefinedBehaviorSanitizer,
# then each fuzz target for 30 seconds.
test:
	@scripts/install-deps test
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON -DCLIPVIEW_BUILD_BENCH=ON >/dev/null
	cmake --build $(BUILD)
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	@$(MAKE) --no-print-directory sanitized-test
	scripts/run-fuzzers 30

# Every test again, bench smoke run included; LeakSanitizer checks every program of the run.
# Freed memory is overwritten, so a library that reads what it has freed fails at once, not now
# and then.
sanitized-test:
	cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCLIPVIEW_SANITIZE=ON \
	  -DBUILD_TESTING=ON -DCLIPVIEW_BUILD_BENCH=ON >/dev/null
	cmake --build build-sanitize
	cd build-sanitize && ASAN_OPTIONS=detect_leaks=1:max_free_fill_size=4096 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/tests/sanitizers/lsan.supp:print_suppressions=0 \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --output-on-failure -j $(JOBS)

bench:
	@scripts/install-deps bench
	bench/run

# The Debian package, build/clipview_<version>_amd64.deb, from a Release build of the program alone.
package:
	@scripts/install-deps package
	cmake -S . -B build-package -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DCLIPVIEW_BUILD_BENCH=OFF >/dev/null
	cmake --build build-package
	cd build-package && cpack -G DEB
	mkdir -p $(BUILD) && cp build-package/clipview_*_amd64.deb $(BUILD)/

clean:
	rm -rf $(BUILD) build-sanitize build-fuzz build-package
