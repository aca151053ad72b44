#!/usr/bin/env bash
# Builds the fuzz targets with clang (the whole core instrumented for
# coverage, with AddressSanitizer and UBSan) and runs each for a bounded
# time from seeds the program makes itself:
#   fuzz/run.sh [SECONDS-PER-TARGET]
# Prints each target's coverage (edges, features) and rate; a fault leaves
# its input in build-fuzz/artifacts/ and fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_PER_TARGET="${1:-30}"
if ! command -v clang++ >/dev/null; then
  echo "fuzz: clang++ is not installed; skipped"
  exit 0
fi
BUILD=build-fuzz
TARGETS="dat_loader dat_document receive image_decode json_import csv_import"
CC=clang CXX=clang++ cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DPZ_FUZZ=ON -DPZ_SANITIZE=ON -DPZ_BUILD_TESTS=OFF -DPZ_BUILD_BENCH=OFF -DPZ_BUILD_GUI=OFF >/dev/null
cmake --build "$BUILD" --target fuzz_seeds $(for t in $TARGETS; do echo "${t}_fuzz"; done)
BIN="$BUILD/stage/V200"
SEEDS="$BUILD/seeds"
rm -rf "$SEEDS"
"$BIN/fuzz_seeds" "$SEEDS"
# A channel list as another program writes it.
printf 'Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,RxDtcsCode,CrossMode,Mode,TStep,Skip,Power\n1,A,438.5,+,5,Cross,67.0,88.5,023,RN,047,DTCS->DTCS,FM,5.00,S,Low\n2,"B,C",446.00625,split,440,TSQL,,100.0,,,,,NFM,,,High\n' > "$SEEDS/csv/other-program.csv"
printf 'V200' > "$SEEDS/dat/tag-only.dat"
mkdir -p "$BUILD/artifacts"
for target in $TARGETS; do
  case $target in
    dat_loader|dat_document) seeds=dat; len=11000 ;;
    receive) seeds=receive; len=8192 ;;
    image_decode) seeds=image; len=5400 ;;
    json_import) seeds=json; len=90000 ;;
    csv_import) seeds=csv; len=20000 ;;
  esac
  # Every seed must fit: a cut seed teaches the fuzzer nothing.
  for seed in "$SEEDS/$seeds"/*; do
    if [ "$(stat -c %s "$seed")" -gt "$len" ]; then
      echo "fuzz: $target: the seed $seed is larger than the input limit $len"
      exit 1
    fi
  done
  corpus="$BUILD/corpus/$target"
  mkdir -p "$corpus"
  log="$BUILD/$target.log"
  if ! "$BIN/${target}_fuzz" -max_total_time="$SECONDS_PER_TARGET" -max_len=$len -timeout=20 \
      -artifact_prefix="$BUILD/artifacts/$target-" -print_final_stats=1 "$corpus" "$SEEDS/$seeds" > "$log" 2>&1; then
    echo "fuzz: $target found a fault (its input is in $BUILD/artifacts/):"
    tail -n 60 "$log"
    exit 1
  fi
  done_line=$(grep -E '^#[0-9]+[[:space:]]+DONE' "$log" | tail -n 1)
  cov=$(sed -E 's/.* cov: ([0-9]+).*/\1/' <<< "$done_line")
  ft=$(sed -E 's/.* ft: ([0-9]+).*/\1/' <<< "$done_line")
  runs=$(sed -E 's/^#([0-9]+).*/\1/' <<< "$done_line")
  rate=$(grep -E '^stat::average_exec_per_sec' "$log" | awk '{print $2}')
  echo "fuzz: $target: $cov edges, $ft features, $runs runs, $rate runs/s"
done
