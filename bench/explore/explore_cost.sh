#!/usr/bin/env bash
# explore_cost.sh BUILD_DIR [RUNS]
# What --explore adds to the regular run of korvan_meshwright on the large generated bench
# (24 switches, 9 hosts each, 4094 routes): the best of RUNS whole runs (default 3) with and
# without --explore, and the difference, which the explorer keeps under 2 seconds.
# Prints figures; never fails on timing.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="$(cd "$1" && pwd)"
runs="${2:-3}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
python3 "$root/bench/reader/genbench.py" 24 9 4094 > "$work/bench.xml"

best_of() {
  local best="" start end elapsed
  for _ in $(seq "$runs"); do
    rm -rf "$work/out" && mkdir -p "$work/out"
    start=$(date +%s.%N)
    (cd "$work/out" && "$build/configurator/korvan_meshwright" -i "$work/bench.xml" -e H0000.CARD_1 \
        -o bench.ktb -m lynkware/ "$@" > /dev/null)
    end=$(date +%s.%N)
    elapsed=$(awk -v a="$start" -v b="$end" 'BEGIN { print b - a }')
    if [ -z "$best" ] || awk -v e="$elapsed" -v b="$best" 'BEGIN { exit !(e < b) }'; then best=$elapsed; fi
  done
  echo "$best"
}

plain=$(best_of)
explored=$(best_of --explore explorer)
printf 'regular run              : %6.2f s (best of %s)\n' "$plain" "$runs"
printf 'regular run with explore : %6.2f s (best of %s)\n' "$explored" "$runs"
printf 'added by --explore       : %6.2f s (limit 2 s)\n' "$(awk -v a="$plain" -v b="$explored" 'BEGIN { print b - a }')"
ls -l "$work/out/explorer" | awk 'NR > 1 { printf "  %-12s %9d bytes\n", $9, $5 }'
