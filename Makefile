# The two commands: `make run` and `make test`. Each installs what is missing, then builds.
BUILD := build
JOBS := $(shell nproc)

.PHONY: run test bench build configure clean

run:
	@scripts/install-deps run
	@$(MAKE) --no-print-directory build
	./$(BUILD)/clipview

test:
	@scripts/install-deps test
	@$(MAKE) --no-print-directory build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench:
	@scripts/install-deps bench
	bench/run

build: configure
	cmake --build $(BUILD)

configure:
	@test -f $(BUILD)/build.ninja || cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

clean:
	rm -rf $(BUILD)
