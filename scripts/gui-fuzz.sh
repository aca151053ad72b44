#!/usr/bin/env bash
# Runs the GUI fuzzer longer than CTest does: random sequences of real key and
# mouse events across the program's windows, checked after each sequence.
#   scripts/gui-fuzz.sh [SEED] [SECONDS] [BUILD_DIR]
# SEED defaults to the time, SECONDS to 600, BUILD_DIR to build. Faults are
# printed with the steps that led to them; the exit status is 1 when any was
# found. For sanitizer reports, point BUILD_DIR at a sanitizer build with the
# windows (-DPZ_SANITIZE=ON -DPZ_BUILD_GUI=ON).
set -euo pipefail
seed="${1:-$(date +%s)}"
seconds="${2:-600}"
build="${3:-build}"
here="$(cd "$(dirname "$0")/.." && pwd)"
[[ "$build" = /* ]] || build="$here/$build"
if [[ ! -x "$build/tests/gui_fuzz" ]]; then
    echo "gui-fuzz: $build/tests/gui_fuzz is not built (cmake --build $build --target gui_fuzz)" >&2
    exit 2
fi
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
exec "$build/tests/gui_fuzz" --seed "$seed" --seconds "$seconds"
