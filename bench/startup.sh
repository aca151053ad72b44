#!/usr/bin/env bash
# Start-up of the real program against a bare Qt program with a 130 x 11
# table, in the same run, under Xvfb: wall time from exec to the window
# shown (with the channel grid filled) and resident memory.
#   bench/startup.sh [--busy N] [RUNS]   (after ./scripts/build.sh)
# --busy N keeps N processes spinning beside it (2 makes both cores of a
# two-core machine busy).
set -euo pipefail
cd "$(dirname "$0")/.."
busy=0
if [ "${1:-}" = "--busy" ]; then busy="$2"; shift 2; fi
runs="${1:-15}"
command -v Xvfb >/dev/null || { echo "startup: Xvfb is needed (apt-get install xvfb)"; exit 1; }
pids=()
displayfile="$(mktemp)"
trap 'kill "${pids[@]}" 2>/dev/null || true; rm -f "$displayfile"' EXIT
# Xvfb picks a free display and names it once it takes connections.
Xvfb -displayfd 3 -noreset -screen 0 1400x1000x24 3>"$displayfile" >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 200); do [ -s "$displayfile" ] && break; sleep 0.05; done
[ -s "$displayfile" ] || { echo "startup: Xvfb did not start"; exit 1; }
for _ in $(seq "$busy"); do
  (while :; do :; done) &
  pids+=($!)
done
config="$(mktemp -d)"
trap 'kill "${pids[@]}" 2>/dev/null || true; rm -rf "$displayfile" "$config"' EXIT
export DISPLAY=":$(head -n 1 "$displayfile")" PZ_REPORT_SHOWN=1 XDG_CONFIG_HOME="$config"
measure() { # program -> "ms rss"
  local start end rss
  start=$(date +%s%N)
  read -r _ end _ rss < <("$1" 2>"$config/stderr") ||
    { echo "startup: $1 did not report its window:" >&2; cat "$config/stderr" >&2; exit 1; }
  echo "$(( (end - start) / 1000 )) $rss"
}
median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
pz=(); bare=(); pzrss=(); barerss=()
for i in $(seq "$runs"); do
  read -r t r < <(measure build/stage/V200/pzcps); pz+=("$t"); pzrss+=("$r")
  read -r t r < <(measure build/bench/bare_table); bare+=("$t"); barerss+=("$r")
done
pzm=$(printf '%s\n' "${pz[@]}" | median); barem=$(printf '%s\n' "${bare[@]}" | median)
pzr=$(printf '%s\n' "${pzrss[@]}" | median); barer=$(printf '%s\n' "${barerss[@]}" | median)
printf '%-22s %12s %12s\n' "program" "start (ms)" "RSS (MiB)"
printf '%-22s %12.1f %12.1f\n' "pzcps" "$(echo "$pzm / 1000" | bc -l)" "$(echo "$pzr / 1024" | bc -l)"
printf '%-22s %12.1f %12.1f\n' "bare Qt 130x11 table" "$(echo "$barem / 1000" | bc -l)" "$(echo "$barer / 1024" | bc -l)"
printf 'ratio %.2f (median of %d runs, %d busy processes beside)\n' "$(echo "$pzm / $barem" | bc -l)" "$runs" "$busy"
