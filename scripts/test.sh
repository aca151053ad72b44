#!/usr/bin/env bash
# Installs what is needed, builds with warnings as errors, and runs every
# test: the core, command-line, link and window tests, a bounded fuzzing
# run, and the tests again under AddressSanitizer and UBSan.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
# Every source file is formatted as .clang-format says.
find src tests bench fuzz \( -name '*.cpp' -o -name '*.h' \) -print0 | xargs -0 clang-format --dry-run --Werror
./scripts/build.sh
# The sanitizer build has the windows too: their tests and the GUI fuzzer run
# under AddressSanitizer and UBSan as well.
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPZ_SANITIZE=ON -DPZ_BUILD_GUI=ON \
  -DPZ_BUILD_BENCH=OFF >/dev/null
cmake --build build-asan
(cd build-asan && UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j2 -E 'fuzz_targets|package_deb')
cd build
ctest --output-on-failure -j2
