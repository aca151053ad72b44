#!/usr/bin/env bash
# Installs what is needed, builds, and starts the desktop program from the
# staged installation tree (build/stage/V200), with a simulated radio ready
# on port 16 so that Read and Write work without a radio.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
./scripts/build.sh
APP=build/stage/V200
SIMOUT=$(mktemp)
"$APP/pzradio-sim" > "$SIMOUT" &
SIMPID=$!
trap 'kill $SIMPID 2>/dev/null || true; rm -f "$SIMOUT"' EXIT
for _ in $(seq 50); do [ -s "$SIMOUT" ] && break; sleep 0.1; done
DEVICE=$(head -n 1 "$SIMOUT")
"$APP/pzcps-cli" port 16 "$DEVICE"
echo "A simulated radio is on $DEVICE (port COM16)."
"$APP/pzcps" "$@"
