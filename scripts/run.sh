#!/usr/bin/env bash
# Installs what is needed, builds, and starts the desktop program from the
# staged installation tree (build/stage/V200).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
./scripts/build.sh
exec build/stage/V200/pzcps "$@"
