#!/usr/bin/env bash
# Builds the fuzz targets with clang (AddressSanitizer and UBSan on the whole
# core) and runs each for a bounded time: fuzz/run.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_PER_TARGET="${1:-30}"
if ! command -v clang++ >/dev/null; then
  echo "fuzz: clang++ is not installed; skipped"
  exit 0
fi
BUILD=build-fuzz
CC=clang CXX=clang++ cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DPZ_FUZZ=ON -DPZ_SANITIZE=ON -DPZ_BUILD_TESTS=OFF -DPZ_BUILD_BENCH=OFF >/dev/null
cmake --build "$BUILD" --target dat_loader_fuzz
CORPUS="$BUILD/corpus/dat"
mkdir -p "$CORPUS"
# Seeds: a valid document of each platform and a few broken ones.
SEEDTREE=$(mktemp -d)
trap 'rm -rf "$SEEDTREE"' EXIT
if [ -x build/stage/V200/pzcps-cli ]; then
  build/stage/V200/pzcps-cli new --model PZ-R30 -o "$CORPUS/seed-r30.dat" || true
  build/stage/V200/pzcps-cli new --model PZ-R915K -o "$CORPUS/seed-r915k.dat" || true
fi
printf 'V200' > "$CORPUS/seed-tag-only.dat"
"$BUILD/stage/V200/dat_loader_fuzz" -max_total_time="$SECONDS_PER_TARGET" -max_len=12000 -print_final_stats=1 "$CORPUS"
