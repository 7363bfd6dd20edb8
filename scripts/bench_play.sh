#!/usr/bin/env bash
# bench_play.sh OUT_DIR BUILD_DIR
#
# The virtual bench plays a generated bench as its cards would:
#   1. a 20-equipment generated bench (2 switches in a line, 9 hosts each) is configured;
#   2. korvan_vcard --bench plays it and korvan_loader loads the KTB through the entry card
#      only: every card takes its blocks by the words of the cards loaded before it, the
#      state check passes, and korvan_vcard --probe delivers every route;
#   3. a table of routes broken on purpose (scripts/break_route.py): loaded the same way, the
#      probe and korvan_verify report each route lost at the same card, the probe at the
#      broken port;
#   4. another bench's KTB (the two-host example) loaded into this bench fails: the loader
#      prints no success line and names the card whose state never came back.
# Exits non-zero naming the step that failed; every output lands in OUT_DIR.
set -uo pipefail

if [ $# -ne 2 ]; then
  sed -n '2s/^# /usage: /p' "$0" >&2
  exit 2
fi
root="$(cd "$(dirname "$0")/.." && pwd)"
out="$(mkdir -p "$1" && cd "$1" && pwd)"
build="$(cd "$2" && pwd)"
bench="$out/bench.xml"
ktb="$out/bench.ktb"
routes="$out/explorer/routes.json"
entry="H0000.CARD_1"
vcard_pid=""

# Each broken case: route transmitter, receiver, card and port whose words lose the route's
# output bits.
cases=(
  "H0000.CARD_1.PCI_5 H0003.CARD_1.PCI_5 SW00.CARD_1 P_6"
  "H0004.CARD_1.PCI_5 H0104.CARD_1.PCI_5 SW01.CARD_1 BB_1"
  "H0103.CARD_1.PCI_5 H0106.CARD_1.PCI_5 H0103.CARD_1 PCI_5"
)

fail() {
  echo "FAILED at step '$1': $2 (see $out)" >&2
  exit 1
}

stop_vcard() {
  if [ -n "$vcard_pid" ]; then
    kill -TERM "$vcard_pid" 2>/dev/null
    wait "$vcard_pid" 2>/dev/null
  fi
  vcard_pid=""
}
trap stop_vcard EXIT

# start_vcard NAME: a fresh bench in OUT_DIR/NAME.
start_vcard() {
  local dir="$out/$1"
  stop_vcard
  rm -rf "$dir" && mkdir -p -m 700 "$dir"
  KORVAN_VCARD_DIR="$dir" "$build/platform/korvan_vcard" --bench "$bench" >"$out/$1.log" 2>&1 &
  vcard_pid=$!
  for _ in $(seq 100); do
    grep -q "korvan_vcard ready" "$out/$1.log" 2>/dev/null && return 0
    sleep 0.1
  done
  fail "$1" "korvan_vcard never got ready"
}

# load NAME KTB: loads through the entry card's host; the loader's status.
load() {
  KORVAN_VCARD_DIR="$out/$1/${entry%%.*}" timeout 600 "$build/loader/korvan_loader" -i /dev/korvan0 "$2" \
    >"$out/$1-loader.log" 2>&1
}

probe() {
  KORVAN_VCARD_DIR="$out/$1" "$build/platform/korvan_vcard" --probe "$routes" >"$out/$1-probe.log" 2>&1
}

python3 "$root/bench/reader/genbench.py" 2 9 60 --line >"$bench" || fail generate "genbench.py failed"
"$build/configurator/korvan_meshwright" -i "$bench" -e "$entry" -o "$ktb" -m "$out/lynkware/" \
  --explore "$out/explorer" >"$out/configurator.log" 2>&1 || fail configure "korvan_meshwright failed"

start_vcard played
load played "$ktb" || fail load "korvan_loader exited with $?"
grep -q "RAM Flash success" "$out/played-loader.log" || fail load "no \"RAM Flash success\""
python3 "$root/scripts/check_card_state.py" "$ktb" "$out/played/bench.state.json" >"$out/state-check.log" \
  || fail check-state "$(tail -n 1 "$out/state-check.log")"
[ "$(wc -l <"$out/state-check.log")" -eq 20 ] || fail check-state "not 20 cards loaded"
probe played || fail probe "$(tail -n 1 "$out/played-probe.log")"
grep -q "^probe: 80 receivers, 80 delivered, 0 lost$" "$out/played-probe.log" \
  || fail probe "$(tail -n 1 "$out/played-probe.log")"

cp "$ktb" "$out/broken.ktb"
for c in "${cases[@]}"; do
  # shellcheck disable=SC2086
  python3 "$root/scripts/break_route.py" "$out/broken.ktb" "$routes" $c >>"$out/break.log" 2>&1 \
    || fail break "$(tail -n 1 "$out/break.log")"
done
start_vcard broken
load broken "$out/broken.ktb" || fail load-broken "korvan_loader exited with $?"
probe broken && fail probe-broken "the probe found no lost route"
"$build/verifier/korvan_verify" "$bench" "$out/broken.ktb" "$routes" >"$out/verify.log" 2>&1 \
  && fail verify-broken "korvan_verify found no fault"
for c in "${cases[@]}"; do
  read -r transmitter receiver card port <<<"$c"
  route=$(grep -m 1 "^route [^:]*: output bits cleared on $card $port " "$out/break.log" | cut -d' ' -f2 \
    | tr -d : | tr 'A-F' 'a-f' | sed 's/^0X/0x/')
  [ -n "$route" ] || fail compare "no broken route for $c"
  grep -qx "$route $receiver lost at $card $port: no output" "$out/broken-probe.log" \
    || fail compare "the probe does not lose $route to $receiver at $card $port"
  grep "^lost: $route .* $receiver not reached" "$out/verify.log" | grep -q "$card" \
    || fail compare "korvan_verify does not lose $route to $receiver at $card"
  echo "$route $receiver: lost at $card $port by the probe and korvan_verify ($transmitter)"
done

start_vcard foreign
"$build/configurator/korvan_meshwright" -i "$root/examples/two-hosts/korvanConfiguration.xml" \
  -e HOST1.PCI_1 -o "$out/foreign.ktb" -m "$out/foreign-lynkware/" >"$out/foreign-configurator.log" 2>&1 \
  || fail foreign "korvan_meshwright failed on the two-host example"
load foreign "$out/foreign.ktb" && fail foreign "korvan_loader succeeded with another bench's KTB"
grep -q "RAM Flash success" "$out/foreign-loader.log" && fail foreign "a success line for another bench's KTB"
missing=$(grep "^Sending block id" "$out/foreign-loader.log" | tail -n 1)
[ -n "$missing" ] || fail foreign "the loader names no card"
echo "another bench's KTB: the loader failed after \"$missing\""
stop_vcard
echo "Bench played: 20 cards loaded through $entry, every route delivered, broken routes agree."
