# The README's commands. Every target installs what it needs first.
JOBS ?= $(shell nproc)
CMAKE_GEN := -G Ninja

.PHONY: deps test demo bench fuzz clean

deps:
	@scripts/install-deps

# Debug build with AddressSanitizer + UndefinedBehaviorSanitizer; runs every test.
test: deps
	cmake -S . -B build/test $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DKRO_SANITIZE=ON \
	      -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g"
	cmake --build build/test -j $(JOBS)
	cd build/test && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# Release build; runs the gallery (a window opens when a display exists).
demo: deps
	cmake -S . -B build/release $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release
	cmake --build build/release -j $(JOBS) --target kro_gallery kro_tool
	cd build/release && ./examples/gallery/kro_gallery gallery-out

bench: deps
	cmake -S . -B build/bench $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release -DKRO_BUILD_BENCH=ON \
	      -DKRO_BUILD_TESTS=OFF
	cmake --build build/bench -j $(JOBS) --target run_benchmarks
	bench/numerics/cluster_scipy.py build/bench/bench

# libFuzzer targets with clang, each run for FUZZ_SECONDS.
FUZZ_SECONDS ?= 30
fuzz: deps
	CXX=clang++ cmake -S . -B build/fuzz $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	      -DKRO_SANITIZE=ON -DKRO_BUILD_FUZZ=ON -DKRO_BUILD_TESTS=OFF -DKRO_BUILD_EXAMPLES=OFF
	cmake --build build/fuzz -j $(JOBS)
	@for f in build/fuzz/fuzz/kro_fuzz_*; do \
	  [ -x "$$f" ] || continue; name=$${f##*/kro_fuzz_}; corpus=build/fuzz/corpus/$$name; mkdir -p $$corpus; \
	  seeds=""; [ -d fuzz/corpus/$$name ] && seeds=fuzz/corpus/$$name; \
	  echo "== fuzzing $$name for $(FUZZ_SECONDS) s"; \
	  if ! QT_QPA_PLATFORM=offscreen LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp:print_suppressions=0 \
	      $$f -max_total_time=$(FUZZ_SECONDS) -timeout=10 \
	      -rss_limit_mb=4096 $$corpus $$seeds > build/fuzz/$$name.log 2>&1; then \
	    tail -n 40 build/fuzz/$$name.log; exit 1; fi; \
	  tail -n 1 build/fuzz/$$name.log; \
	done

clean:
	rm -rf build
