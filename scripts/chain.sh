#!/usr/bin/env bash
# chain.sh OUT_DIR BUILD_DIR [CYCLES]
#
# Runs the whole chain on the example bench, as a bench engineer would, with a virtual card
# in place of the hardware:
#   1. korvan_meshwright writes the KTB file and the middleware setup sources;
#   2. the application's setup library is built with its own generated Makefile;
#   3. korvan_vcard plays the PCI card (and the cards behind it), with the card timer the
#      application is paced by;
#   4. korvan_loader loads the RAM configuration into every card;
#   5. the virtual card's state shows every card of the configuration loaded;
#   6. runvex runs the example application for CYCLES cycles; the COUNTER message the
#      application sends to itself comes back through the card (round trip);
#   7. korvan_verify follows every route through the KTB's tables and finds no fault.
# Every output and log lands in OUT_DIR; each stage is named as it starts. Exits non-zero
# naming the stage that failed.
# With KORVAN_PREFIX set, the programs, headers and example bench are taken from that
# installed tree (bin/, include/, share/doc/korvan/examples/) instead of BUILD_DIR and the
# sources, and KORVAN_APP_LIB names the application library to run.
set -uo pipefail

if [ $# -lt 2 ] || [ $# -gt 3 ]; then
  sed -n '2s/^# /usage: /p' "$0" >&2
  exit 2
fi
root="$(cd "$(dirname "$0")/.." && pwd)"
out="$(mkdir -p "$1" && cd "$1" && pwd)"
build="$(cd "$2" && pwd)"
cycles="${3:-20}"

prefix="${KORVAN_PREFIX:-}"
examples="${prefix:+$prefix/share/doc/korvan/examples}"
bench="${examples:-$root/examples}/bench/korvanConfiguration.xml"
include_dir="${prefix:-$root}/include"
entry="HOST1.PCI_1"
app_name="FLIGHT_CTRL"
ktb="$out/korvanConfiguration.ktb"
explorer="$out/explorer"
lynkware="$out/lynkware"
setup_dir="$lynkware/$app_name"
setup_lib="$setup_dir/libsetup_$app_name.so"
app_lib="${KORVAN_APP_LIB:-$build/examples/app/libapp.so}"
export KORVAN_VCARD_DIR="$out/vcard"

vcard_pid=""
stop_vcard() {
  if [ -n "$vcard_pid" ]; then
    kill -TERM "$vcard_pid" 2>/dev/null
    wait "$vcard_pid" 2>/dev/null
    vcard_pid=""
  fi
}
trap stop_vcard EXIT

# program NAME FOLDER: the program, installed or in its folder of the build.
program() {
  if [ -n "$prefix" ]; then echo "$prefix/bin/$1"; else echo "$build/$2/$1"; fi
}

fail() {
  echo "FAILED at stage '$1': $2 (see $out)" >&2
  exit 1
}

stage_configure() {
  rm -rf "$lynkware" "$ktb" "$explorer"
  "$(program korvan_meshwright configurator)" -i "$bench" -e "$entry" -o "$ktb" -m "$lynkware/" \
    --explore "$explorer" >"$out/configurator.log" 2>&1 \
    || fail configure "korvan_meshwright exited with $?"
  [ -s "$ktb" ] || fail configure "no KTB file written"
}

stage_build_setup() {
  make -C "$setup_dir" INCLUDE_PATH="$include_dir" \
    GCCINCLUDE="-I. -I$include_dir/lynkwr -I$include_dir/korvan" \
    >"$out/setup-build.log" 2>&1 || fail build-setup "the generated Makefile failed"
  [ -f "$setup_lib" ] || fail build-setup "no $setup_lib"
}

# The card timer that paces the application: its number and period, from the setup header.
timer_option() {
  local header="$setup_dir/lynkwrSetup.h" num period
  num=$(sed -n 's/^#define NUM_TIMER *\([0-9]*\).*/\1/p' "$header")
  period=$(sed -n 's/^#define PERIOD *\([0-9]*\).*/\1/p' "$header")
  if [ -n "$num" ] && [ -n "$period" ] && [ "$period" != 0 ]; then
    echo "--timer $num:$period"
  fi
}

stage_start_vcard() {
  rm -rf "$KORVAN_VCARD_DIR" "$out/vcard.log"
  mkdir -p -m 700 "$KORVAN_VCARD_DIR"
  # shellcheck disable=SC2046
  "$(program korvan_vcard platform)" $(timer_option) >"$out/vcard.log" 2>&1 &
  vcard_pid=$!
  for _ in $(seq 100); do
    grep -q "korvan_vcard ready" "$out/vcard.log" 2>/dev/null && return 0
    kill -0 "$vcard_pid" 2>/dev/null || fail start-vcard "korvan_vcard stopped"
    sleep 0.1
  done
  fail start-vcard "korvan_vcard never got ready"
}

stage_load() {
  "$(program korvan_loader loader)" -i /dev/korvan0 "$ktb" >"$out/loader.log" 2>&1 \
    || fail load "korvan_loader exited with $?"
  grep -q "RAM Flash success" "$out/loader.log" || fail load "no \"RAM Flash success\""
}

stage_check_state() {
  python3 "$root/scripts/check_card_state.py" "$ktb" "$KORVAN_VCARD_DIR/korvan0.state.json" \
    >"$out/state-check.log" 2>&1 || fail check-state "$(tail -n 1 "$out/state-check.log")"
}

stage_run() {
  "$(program runvex runtime)" -s "$setup_lib" -a "$app_lib" "$cycles" >"$out/runtime.log" 2>&1 \
    || fail run "runvex exited with $?"
  grep -q "End of Lynkwr" "$out/runtime.log" || fail run "runvex did not end its loop"
  grep -q "app: reset after $cycles steps" "$out/runtime.log" \
    || fail run "the application did not run $cycles cycles"
}

# Step n reads back the value step n - 1 sent: every cycle but the first sees its message.
stage_round_trip() {
  local expected=$((cycles - 1)) good
  good=$(awk '$1 == "app:" && $2 == "step" && $4 == "COUNTER" && $5 == $3 - 1' \
           "$out/runtime.log" | wc -l)
  [ "$good" -eq "$expected" ] \
    || fail round-trip "$good of $expected COUNTER messages came back through the card"
}

# The route map is the one the configure stage wrote beside the explorer page.
stage_verify() {
  "$(program korvan_verify verifier)" "$bench" "$ktb" "$explorer/routes.json" \
      >"$out/verify.log" 2>&1 \
    || fail verify "$(grep -m 1 -v '^not modelled' "$out/verify.log")"
}

# stage NAME: runs stage_NAME, named first.
stage() {
  echo "stage: ${1//_/-}"
  "stage_$1"
}

stage configure
stage build_setup
stage start_vcard
stage load
stage check_state
stage run
stage round_trip
stop_vcard
stage verify

cards=$(wc -l <"$out/state-check.log")
cat <<SUMMARY
Example bench: $bench
  KTB file            : $ktb
  bench explorer      : $explorer/bench.html (route map: $explorer/routes.json)
  setup sources       : $lynkware/
  setup library       : $setup_lib
  cards loaded        : $cards (virtual card state: $KORVAN_VCARD_DIR/korvan0.state.json)
  runtime cycles      : $cycles, COUNTER round trips: $((cycles - 1))
  route check         : $(tail -n 1 "$out/verify.log")
  logs                : $out/{configurator,setup-build,vcard,loader,state-check,runtime,verify}.log
Whole chain ran: configured, built, loaded, checked and run.
SUMMARY
