#!/usr/bin/env bash
# chain.sh OUT_DIR BUILD_DIR [CYCLES]
#
# Runs the whole chain on the two-host example bench, as a bench engineer would, with the
# virtual card playing every card of the bench in place of the hardware:
#   1. korvan_meshwright writes the KTB file, the middleware setup sources and the route map;
#   2. each application's setup library is built with its own generated Makefile;
#   3. korvan_vcard --bench plays the four cards (two hosts, two switches), one socket folder
#      per host; once loaded, HOST1's card runs the timer FLIGHT_CTRL is paced by, at the
#      period its loaded words give;
#   4. korvan_loader loads the RAM configuration into every card through HOST1's card;
#   5. the virtual card's state shows every card of the configuration loaded, and
#      korvan_vcard --probe sends one frame of every route and finds each receiver reached;
#   6. runvex runs CABIN_CTRL on HOST2 and FLIGHT_CTRL on HOST1 for CYCLES cycles: each
#      cycle FLIGHT_CTRL sends a REQUEST across the switches, CABIN_CTRL sends it back as
#      its ANSWER (the round trips);
#   7. the bench's state shows what every card delivered and that none dropped a frame;
#   8. korvan_verify follows every route through the KTB's tables and finds no fault.
# With KORVAN_CHAIN_BREAK="CARD PORT" (EQUIPMENT.CARD and a port name), the REQUEST route
# loses its output bits on that card's port in the KTB before loading: the chain then
# expects no ANSWER, every REQUEST dropped at that card and port, and korvan_verify to
# report the fault.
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
break_at="${KORVAN_CHAIN_BREAK:-}"

prefix="${KORVAN_PREFIX:-}"
examples="${prefix:+$prefix/share/doc/korvan/examples}"
bench="${examples:-$root/examples}/two-hosts/korvanConfiguration.xml"
include_dir="${prefix:-$root}/include"
entry="HOST1.PCI_1"
sender="FLIGHT_CTRL"
sender_host="HOST1"
answerer="CABIN_CTRL"
answerer_host="HOST2"
ktb="$out/korvanConfiguration.ktb"
explorer="$out/explorer"
lynkware="$out/lynkware"
app_lib="${KORVAN_APP_LIB:-$build/examples/app/libapp.so}"
vcard_dir="$out/vcard"
state="$vcard_dir/bench.state.json"

vcard_pid=""
answerer_pid=""
stop_process() {
  if [ -n "$1" ]; then
    kill -TERM "$1" 2>/dev/null
    wait "$1" 2>/dev/null
  fi
}
stop_vcard() {
  stop_process "$vcard_pid"
  vcard_pid=""
}
stop_all() {
  stop_process "$answerer_pid"
  answerer_pid=""
  stop_vcard
}
trap stop_all EXIT

# program NAME FOLDER: the program, installed or in its folder of the build.
program() {
  if [ -n "$prefix" ]; then echo "$prefix/bin/$1"; else echo "$build/$2/$1"; fi
}

setup_lib() {
  echo "$lynkware/$1/libsetup_$1.so"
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

stage_break_table() {
  # shellcheck disable=SC2086
  python3 "$root/scripts/break_route.py" "$ktb" "$explorer/routes.json" \
    "$entry.PCI_0" "HOST2.PCI_2.PCI_0" $break_at >"$out/break.log" 2>&1 \
    || fail break-table "$(tail -n 1 "$out/break.log")"
}

stage_build_setup() {
  local app
  for app in "$sender" "$answerer"; do
    make -C "$lynkware/$app" INCLUDE_PATH="$include_dir" \
      GCCINCLUDE="-I. -I$include_dir/lynkwr -I$include_dir/korvan" \
      >"$out/setup-build-$app.log" 2>&1 || fail build-setup "the Makefile of $app failed"
    [ -f "$(setup_lib "$app")" ] || fail build-setup "no $(setup_lib "$app")"
  done
}

stage_start_vcard() {
  rm -rf "$vcard_dir" "$out/vcard.log"
  mkdir -p -m 700 "$vcard_dir"
  # The sender's card timer runs at the period its loaded words give: no --timer.
  KORVAN_VCARD_DIR="$vcard_dir" "$(program korvan_vcard platform)" --bench "$bench" \
    >"$out/vcard.log" 2>&1 &
  vcard_pid=$!
  for _ in $(seq 100); do
    grep -q "korvan_vcard ready" "$out/vcard.log" 2>/dev/null && return 0
    kill -0 "$vcard_pid" 2>/dev/null || fail start-vcard "korvan_vcard stopped"
    sleep 0.1
  done
  fail start-vcard "korvan_vcard never got ready"
}

# The entry card is HOST1's: the loader runs there and reaches every card through it.
stage_load() {
  KORVAN_VCARD_DIR="$vcard_dir/$sender_host" "$(program korvan_loader loader)" \
    -i /dev/korvan0 "$ktb" >"$out/loader.log" 2>&1 || fail load "korvan_loader exited with $?"
  grep -q "RAM Flash success" "$out/loader.log" || fail load "no \"RAM Flash success\""
}

# One frame of every route through the loaded words, counted nowhere (korvan_vcard --probe).
stage_probe() {
  KORVAN_VCARD_DIR="$vcard_dir" "$(program korvan_vcard platform)" --probe "$explorer/routes.json" \
    >"$out/probe.log" 2>&1
  local status=$?
  if [ -n "$break_at" ]; then
    [ "$status" -eq 1 ] || fail probe "the probe found every route delivered past a broken table"
    grep -q " lost at $break_at: no output$" "$out/probe.log" \
      || fail probe "no route lost at $break_at: $(tail -n 1 "$out/probe.log")"
  else
    [ "$status" -eq 0 ] || fail probe "$(grep -m 1 -v ' delivered$' "$out/probe.log")"
  fi
}

stage_check_state() {
  python3 "$root/scripts/check_card_state.py" "$ktb" "$state" \
    >"$out/state-check.log" 2>&1 || fail check-state "$(tail -n 1 "$out/state-check.log")"
}

# CABIN_CTRL answers from its host until stopped; FLIGHT_CTRL runs CYCLES cycles on its own.
stage_run() {
  local answerer_log="$out/runtime-$answerer.log" sender_log="$out/runtime-$sender.log"
  KORVAN_VCARD_DIR="$vcard_dir/$answerer_host" "$(program runvex runtime)" \
    -s "$(setup_lib "$answerer")" -a "$app_lib" -1 >"$answerer_log" 2>&1 &
  answerer_pid=$!
  for _ in $(seq 100); do
    grep -q "app: init" "$answerer_log" 2>/dev/null && break
    kill -0 "$answerer_pid" 2>/dev/null || fail run "runvex $answerer stopped"
    sleep 0.1
  done
  KORVAN_VCARD_DIR="$vcard_dir/$sender_host" "$(program runvex runtime)" \
    -s "$(setup_lib "$sender")" -a "$app_lib" "$cycles" >"$sender_log" 2>&1 \
    || fail run "runvex $sender exited with $?"
  stop_process "$answerer_pid"
  answerer_pid=""
  grep -q "app: reset after $cycles steps" "$sender_log" \
    || fail run "$sender did not run $cycles cycles"
  grep -q "End of Lynkwr" "$answerer_log" || fail run "runvex $answerer did not end its loop"
}

# A round trip: FLIGHT_CTRL reads at step S the ANSWER to the REQUEST it sent at step V < S.
stage_round_trip() {
  awk '$1 == "app:" && $2 == "step" && $4 == "ANSWER" && $5 < $3 {
         print "round trip: REQUEST of step " $5 " answered by step " $3 }' \
    "$out/runtime-$sender.log" >"$out/round-trips.log"
  trips=$(wc -l <"$out/round-trips.log")
  if [ -n "$break_at" ]; then
    [ "$trips" -eq 0 ] || fail round-trip "$trips ANSWER messages came back past a broken table"
  else
    # The last request is still on its way when FLIGHT_CTRL stops; a loaded machine may
    # delay one more.
    [ "$trips" -ge $((cycles - 2)) ] \
      || fail round-trip "$trips of $cycles REQUEST messages came back as ANSWER"
  fi
}

# What every card did with the traffic, from the state the stopped card wrote last.
stage_traffic() {
  stop_vcard
  python3 "$root/scripts/bench_traffic.py" "$state" >"$out/traffic.log" 2>&1 \
    || fail traffic "$(tail -n 1 "$out/traffic.log")"
  local drops expected
  drops=$(grep -v ": delivered \|: unbound$" "$out/traffic.log")
  if [ -z "$break_at" ]; then
    [ -z "$drops" ] || fail traffic "frames were dropped: $(echo "$drops" | head -n 1)"
  else
    expected="$break_at: no output $cycles"
    [ "$drops" = "$expected" ] || fail traffic "expected only \"$expected\", got: $drops"
  fi
}

# The route map is the one the configure stage wrote beside the explorer page.
stage_verify() {
  "$(program korvan_verify verifier)" "$bench" "$ktb" "$explorer/routes.json" \
      >"$out/verify.log" 2>&1
  local status=$?
  if [ -n "$break_at" ]; then
    [ "$status" -ne 0 ] || fail verify "korvan_verify found no fault in the broken table"
  else
    [ "$status" -eq 0 ] || fail verify "$(grep -m 1 -v '^not modelled' "$out/verify.log")"
  fi
}

# stage NAME: runs stage_NAME, named first.
stage() {
  echo "stage: ${1//_/-}"
  "stage_$1"
}

stage configure
[ -z "$break_at" ] || stage break_table
stage build_setup
stage start_vcard
stage load
stage check_state
stage probe
stage run
stage round_trip
stage traffic
stage verify

cards=$(wc -l <"$out/state-check.log")
if [ -n "$break_at" ]; then
  verdict="Whole chain ran with a table broken on purpose: the requests were lost where the bench state and the route check say."
else
  verdict="Whole chain ran: configured, built, loaded, checked, run and verified."
fi
cat <<SUMMARY
Two-host example bench: $bench
  KTB file            : $ktb${break_at:+ (broken on purpose: $(cat "$out/break.log"))}
  bench explorer      : $explorer/bench.html (route map: $explorer/routes.json)
  setup sources       : $lynkware/
  cards loaded        : $cards (virtual bench state: $state)
  runtime cycles      : $cycles of $sender on $sender_host, $answerer answering on $answerer_host
  route probe         : $(tail -n 1 "$out/probe.log")
  round trips         : $trips REQUEST/ANSWER across the switches ($out/round-trips.log)
$(head -n 3 "$out/round-trips.log" | sed 's/^/    /')
  traffic             :
$(sed 's/^/    /' "$out/traffic.log")
  route check         : $(tail -n 1 "$out/verify.log")
  logs                : $out/{configurator,setup-build-*,vcard,loader,state-check,probe,runtime-*,traffic,verify}.log
$verdict
SUMMARY
