#!/usr/bin/env bash
# timing_cost.sh BUILD_DIR [RUNS]
# What --timing adds to the regular run of korvan_meshwright on the large generated bench
# (24 switches, 9 hosts each, 4094 routes), with a BAG given to every route (shape_routes.py)
# so that bursts propagate through every port: the best of RUNS whole runs (default 3) with
# and without --timing, and the difference, which the timing model keeps under 0.5 seconds.
# timing_bench shows the same cost part by part without the noise of whole runs.
# Prints figures; never fails on timing.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="$(cd "$1" && pwd)"
runs="${2:-3}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
python3 "$root/bench/reader/genbench.py" 24 9 4094 | python3 "$root/bench/timing/shape_routes.py" > "$work/bench.xml"

best_of() {
  local best="" start end elapsed
  for _ in $(seq "$runs"); do
    rm -rf "$work/out" && mkdir -p "$work/out"
    start=$(date +%s.%N)
    (cd "$work/out" && "$build/configurator/korvan_meshwright" -i "$work/bench.xml" -e H0000.CARD_1 \
        -o bench.ktb -m lynkware/ "$@" > /dev/null 2>&1)
    end=$(date +%s.%N)
    elapsed=$(awk -v a="$start" -v b="$end" 'BEGIN { print b - a }')
    if [ -z "$best" ] || awk -v e="$elapsed" -v b="$best" 'BEGIN { exit !(e < b) }'; then best=$elapsed; fi
  done
  echo "$best"
}

plain=$(best_of)
timed=$(best_of --timing timing.csv)
printf 'regular run             : %6.2f s (best of %s)\n' "$plain" "$runs"
printf 'regular run with timing : %6.2f s (best of %s)\n' "$timed" "$runs"
printf 'added by --timing       : %6.2f s (limit 0.5 s)\n' "$(awk -v a="$plain" -v b="$timed" 'BEGIN { print b - a }')"
printf 'timing.csv              : %6d lines\n' "$(wc -l < "$work/out/timing.csv")"
