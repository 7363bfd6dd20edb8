#!/usr/bin/env bash
# Speed of the configurator's regular run on a large bench, measured side by side with the
# schema validation of the same document by xmllint, and its peak memory against the size
# of the configuration file it writes. Prints the figures, the ratios and the goals; fails
# only when the configuration file differs from the recorded one (its checksum beside this
# script), never on timing.
#
# Usage: output_speed.sh [BUILD_DIR] [RUNS]   (defaults: build, 5; the best run of each counts)
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
build="$(cd "${1:-$here/../../build}" && pwd)"
runs="${2:-5}"
program="$build/configurator/korvan_meshwright"
[ -x "$program" ] || { echo "no program at $program" >&2; exit 1; }
command -v xmllint >/dev/null || { echo "xmllint is needed (package libxml2-utils)" >&2; exit 1; }

TIME_GOAL=6
MEMORY_GOAL=3
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

python3 "$here/../reader/genbench.py" 24 9 4094 > "$work/bench.xml"
"$program" -x "$work/schema.xsd" > /dev/null

# Best wall-clock seconds of RUNS runs of a command.
best_seconds() {
    local best="" start end took
    for _ in $(seq "$runs"); do
        start=$(date +%s.%N)
        "$@" > /dev/null 2>&1
        end=$(date +%s.%N)
        took=$(echo "$end - $start" | bc -l)
        if [ -z "$best" ] || [ "$(echo "$took < $best" | bc -l)" = 1 ]; then best=$took; fi
    done
    echo "$best"
}

regular_run() {
    (cd "$work" && "$program" -i bench.xml -e H0000.CARD_1 -o bench.ktb -m lynkware/)
}

xmllint_seconds=$(best_seconds xmllint --schema "$work/schema.xsd" --noout "$work/bench.xml")
run_seconds=$(best_seconds regular_run)
peak_kb=$( { /usr/bin/time -f '%M' bash -c "cd '$work' && '$program' -i bench.xml -e H0000.CARD_1 -o bench.ktb -m lynkware/ >/dev/null 2>&1"; } 2>&1 | tail -1)
ktb_bytes=$(stat -c %s "$work/bench.ktb")

printf 'xmllint --schema --noout : %.3f s\n' "$xmllint_seconds"
printf 'korvan_meshwright -e     : %.3f s\n' "$run_seconds"
printf 'time ratio               : %.2f (goal at most %s)\n' "$(echo "$run_seconds / $xmllint_seconds" | bc -l)" "$TIME_GOAL"
printf 'peak memory              : %.1f MB\n' "$(echo "$peak_kb / 1024" | bc -l)"
printf 'configuration file       : %.1f MB\n' "$(echo "$ktb_bytes / 1048576" | bc -l)"
printf 'memory ratio             : %.2f (goal at most %s)\n' "$(echo "$peak_kb * 1024 / $ktb_bytes" | bc -l)" "$MEMORY_GOAL"

expected="$(cat "$here/large_bench_ktb.sha256")"
actual="$(sha256sum "$work/bench.ktb" | cut -d' ' -f1)"
if [ "$actual" != "$expected" ]; then
    echo "configuration file changed: sha256 $actual, recorded $expected" >&2
    exit 1
fi
echo "configuration file unchanged (sha256 $actual)"
