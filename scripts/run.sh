#!/usr/bin/env bash
# Installs what is needed, builds, and runs pzcps-cli from the staged
# installation tree (build/stage/V200). Arguments go to the program; without
# any, it makes a demo document and shows it.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
./scripts/build.sh
CLI=build/stage/V200/pzcps-cli
if [ "$#" -gt 0 ]; then
  exec "$CLI" "$@"
fi
"$CLI" --help
"$CLI" new --model PZ-R30 -o build/demo.dat
"$CLI" set build/demo.dat 2 RxFreq 438.500
"$CLI" show build/demo.dat
