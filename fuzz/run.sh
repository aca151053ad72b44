#!/usr/bin/env bash
# Builds the fuzz targets with clang (AddressSanitizer and UBSan on the whole
# core) and runs each for a bounded time: fuzz/run.sh [SECONDS-PER-TARGET]
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_PER_TARGET="${1:-30}"
if ! command -v clang++ >/dev/null; then
  echo "fuzz: clang++ is not installed; skipped"
  exit 0
fi
BUILD=build-fuzz
CC=clang CXX=clang++ cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DPZ_FUZZ=ON -DPZ_SANITIZE=ON -DPZ_BUILD_TESTS=OFF -DPZ_BUILD_BENCH=OFF -DPZ_BUILD_GUI=OFF >/dev/null
cmake --build "$BUILD" --target dat_loader_fuzz dat_document_fuzz receive_fuzz image_decode_fuzz json_import_fuzz csv_import_fuzz
BIN="$BUILD/stage/V200"
mkdir -p "$BUILD/corpus/dat" "$BUILD/corpus/receive" "$BUILD/corpus/image" "$BUILD/corpus/json" "$BUILD/corpus/csv"
if [ -x build/stage/V200/pzcps-cli ]; then
  build/stage/V200/pzcps-cli new --model PZ-R30 -o "$BUILD/corpus/dat/seed-r30.dat" || true
  build/stage/V200/pzcps-cli new --model PZ-R915K -o "$BUILD/corpus/dat/seed-r915k.dat" || true
fi
printf 'V200' > "$BUILD/corpus/dat/seed-tag-only.dat"
if [ -f "$BUILD/corpus/dat/seed-r30.dat" ] && [ -x build/stage/V200/pzcps-cli ]; then
  build/stage/V200/pzcps-cli export "$BUILD/corpus/dat/seed-r30.dat" -o "$BUILD/corpus/json/seed-r30.json" || true
fi
printf '{"Format": "pzcps code-plug", "FileTag": "V200"}' > "$BUILD/corpus/json/seed-short.json"
printf 'Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,RxDtcsCode,CrossMode,Mode,TStep,Skip,Power\n1,A,438.5,+,5,Cross,67.0,88.5,023,RN,047,DTCS->DTCS,FM,5.00,S,Low\n2,"B,C",446.00625,split,440,TSQL,,100.0,,,,,NFM,,,High\n' > "$BUILD/corpus/csv/seed.csv"
# A handshake, an identity and a data frame, each behind its echo.
printf '\x00\x0aPROGRAMLN\x06\x11\x02PPZ640\x00\x00\x18V200\x00\x00\x06' > "$BUILD/corpus/receive/seed-handshake"
for target in dat_loader dat_document receive image_decode json_import csv_import; do
  case $target in
    dat_loader|dat_document) corpus=dat; len=11000 ;;
    receive) corpus=receive; len=4096 ;;
    image_decode) corpus=image; len=5400 ;;
    json_import) corpus=json; len=60000 ;;
    csv_import) corpus=csv; len=20000 ;;
  esac
  log="$BUILD/$target.log"
  if ! "$BIN/${target}_fuzz" -max_total_time="$SECONDS_PER_TARGET" -max_len=$len -print_final_stats=1 \
      "$BUILD/corpus/$corpus" > "$log" 2>&1; then
    echo "fuzz: $target found a fault:"
    tail -n 60 "$log"
    exit 1
  fi
  echo "fuzz: $target: $(grep -E '^Done' "$log")"
done
