#!/bin/sh
# Fleet programming over paced simulated radios (9600 baud on the wire):
# one radio alone, one cable with three radios, and four cables with three
# radios each at once. Prints wall times, radios per hour and the CPU time
# of pzcps-cli. Usage: bench/fleet.sh BUILD_DIR
set -eu
build=${1:-build}
bin=$build/stage/V200
work=$(mktemp -d)
trap 'kill $(cat "$work"/pids 2>/dev/null) 2>/dev/null || true; rm -rf "$work"' EXIT
"$bin/pzcps-cli" new --model PZ-R915 -o "$work/fleet.dat"
# A radio is taken off 12 s after its write ends (the read-back takes about
# 8.5 s, more on a busy machine); the next one is on the cable one second later.
sims() { # count radios-per-cable
    : > "$work/ports"
    i=0
    while [ $i -lt "$1" ]; do
        "$bin/pzradio-sim" --paced --fleet "$2" --serial-base $((i * 100 + 1)) --stay-ms 12000 --swap-ms 1000 \
            > "$work/sim$i" 2>&1 &
        echo $! >> "$work/pids"
        i=$((i + 1))
    done
    sleep 0.5
    i=0
    while [ $i -lt "$1" ]; do printf -- '--port %s ' "$(head -1 "$work/sim$i")" >> "$work/ports"; i=$((i + 1)); done
}
run() { # label cables radios-per-cable
    sims "$2" "$3"
    count=$(($2 * $3))
    start=$(date +%s.%N)
    # shellcheck disable=SC2046
    /usr/bin/time -f "%U %S" -o "$work/cpu" "$bin/pzcps-cli" fleet "$work/fleet.dat" $(cat "$work/ports") \
        --count "$count" --ptt-id 0101 > "$work/out"
    end=$(date +%s.%N)
    kill $(cat "$work/pids") 2>/dev/null || true
    : > "$work/pids"
    wall=$(echo "$end - $start" | bc)
    cpu=$(awk '{print $1 + $2}' "$work/cpu")
    echo "$1: $count radios on $2 cable(s): wall $wall s, pzcps-cli CPU $cpu s ($(echo "scale=2; 100 * $cpu / $wall" | bc) %)"
    tail -1 "$work/out"
    echo "$wall" > "$work/wall-$1"
}
run alone 1 1
run one-cable 1 3
run four-cables 4 3
alone=$(cat "$work/wall-alone")
one=$(cat "$work/wall-one-cable")
four=$(cat "$work/wall-four-cables")
echo "four cables / (3 x one radio alone): $(echo "scale=3; $four / (3 * $alone)" | bc)"
echo "four cables / one cable with three radios: $(echo "scale=3; $four / $one" | bc)"
echo "radios per hour: per cable $(echo "scale=0; 3 * 3600 / $four" | bc), total $(echo "scale=0; 12 * 3600 / $four" | bc)"
