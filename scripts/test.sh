#!/usr/bin/env bash
# Installs what is needed, builds with warnings as errors, and runs every
# test (unit tests, command-line tests and a bounded fuzzing run).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
./scripts/build.sh
cd build
ctest --output-on-failure -j2
