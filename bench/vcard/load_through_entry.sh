#!/usr/bin/env bash
# load_through_entry.sh BUILD_DIR OUT_DIR [GENBENCH ARGUMENTS...]
#
# Times loading a generated bench (default: genbench.py 24 9 4094, 240 equipments) into
# korvan_vcard --bench through its entry card only, next to korvan_loader's dry run of the
# same KTB (-d: the same frames built and printed, no card, no wait). Prints both times, the
# ratio, the loader's own pauses in the real load (its sleeps, traced with strace when there)
# and the load's time beside them, and the bench's CPU time. Exits
# non-zero when a step fails, naming it; the load's outcome is printed either way.
set -uo pipefail

if [ $# -lt 2 ]; then
  sed -n '2s/^# /usage: /p' "$0" >&2
  exit 2
fi
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="$(cd "$1" && pwd)"
out="$(mkdir -p "$2" && cd "$2" && pwd)"
shift 2
arguments=("$@")
[ ${#arguments[@]} -gt 0 ] || arguments=(24 9 4094)
entry="H0000.CARD_1"
vcard_pid=""
trap '[ -z "$vcard_pid" ] || { kill -TERM "$vcard_pid" 2>/dev/null; wait "$vcard_pid" 2>/dev/null; }' EXIT

fail() {
  echo "FAILED at step '$1': $2 (see $out)" >&2
  exit 1
}

now() { date +%s.%N; }

python3 "$root/bench/reader/genbench.py" "${arguments[@]}" >"$out/bench.xml" || fail generate "genbench.py"
"$build/configurator/korvan_meshwright" -i "$out/bench.xml" -e "$entry" -o "$out/bench.ktb" -m "$out/lynkware/" \
  >"$out/configurator.log" 2>&1 || fail configure "korvan_meshwright"

start=$(now)
"$build/loader/korvan_loader" -d -i /dev/korvan0 "$out/bench.ktb" >"$out/dry.log" 2>&1 || fail dry-run "korvan_loader -d"
dry=$(echo "$(now) - $start" | bc)

rm -rf "$out/vcard" && mkdir -p -m 700 "$out/vcard"
KORVAN_VCARD_DIR="$out/vcard" "$build/platform/korvan_vcard" --bench "$out/bench.xml" >"$out/vcard.log" 2>&1 &
vcard_pid=$!
for _ in $(seq 300); do
  grep -q "korvan_vcard ready" "$out/vcard.log" 2>/dev/null && break
  sleep 0.1
done
# The loader's own pauses (its sleeps) are traced, so the bench's share of the load is what
# remains; without strace the load runs untraced and the share is not shown.
tracer=()
command -v strace >/dev/null && tracer=(strace -f --seccomp-bpf -e trace=clock_nanosleep,nanosleep -T -o "$out/sleeps.trace")
start=$(now)
KORVAN_VCARD_DIR="$out/vcard/${entry%%.*}" timeout 3600 "${tracer[@]}" "$build/loader/korvan_loader" -i /dev/korvan0 \
  "$out/bench.ktb" >"$out/load.log" 2>&1
status=$?
load=$(echo "$(now) - $start" | bc)
switches=$(grep -c 'cardType="KorvanBS"' "$out/bench.xml")
bench_cpu=$(awk '{ printf "%.2f", ($14 + $15) / '"$(getconf CLK_TCK)"' }' "/proc/$vcard_pid/stat" 2>/dev/null)
pauses=""
[ -f "$out/sleeps.trace" ] && pauses=$(sed -n 's/.*<\([0-9.]*\)>$/\1/p' "$out/sleeps.trace" | awk '{ s += $1 } END { printf "%.2f", s }')

echo "bench               : genbench.py ${arguments[*]} ($(grep -c '<EQUIPMENT ' "$out/bench.xml") equipments)"
printf 'loader dry run      : %.2f s\n' "$dry"
printf 'load through %s: %.2f s (loader exit %d%s)\n' "$entry" "$load" "$status" \
  "$(grep -q 'RAM Flash success' "$out/load.log" && echo ', RAM Flash success')"
printf 'ratio to the dry run: %.2f\n' "$(echo "$load / $dry" | bc -l)"
echo "loader's own pauses : $switches switch resets x 5 s, 100 ms around each state read and answer"
if [ -n "$pauses" ]; then
  printf 'pauses in the load  : %.2f s (traced sleeps of the loader)\n' "$pauses"
  printf 'load without pauses : %.2f s (bench and loader at work, or waiting on each other)\n' \
    "$(echo "$load - $pauses" | bc -l)"
  printf 'ratio to the pauses : %.2f (goal at most 1.5)\n' "$(echo "$load / $pauses" | bc -l)"
fi
[ -z "$bench_cpu" ] || echo "bench CPU time      : $bench_cpu s"
[ "$status" -eq 0 ] || fail load "$(tail -n 1 "$out/load.log")"
