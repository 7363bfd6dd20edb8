#!/usr/bin/env bash
# example.sh: sets up the machine, builds the programs the example needs (no test, no
# benchmark) and runs the whole chain on the bundled two-host example bench with the virtual
# card playing every card of it (scripts/chain.sh): configure, build the setup libraries,
# load, check, probe every route, run both applications, show the round trips and each card's traffic, verify
# the tables. Prints the stages and a summary;
# the setup's and the build's own output go to out/example-build.log, shown when they fail.
# Everything it writes goes to out/.
set -euo pipefail
if [ $# -ne 0 ]; then
  sed -n '2s/^# /usage: /p' "$0" >&2
  exit 2
fi
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
mkdir -p out
log="$root/out/example-build.log"
: >"$log"
# What the chain runs: the four programs and the example application.
targets=(korvan_meshwright korvan_loader runvex korvan_vcard korvan_verify example_app)

# logged NAME COMMAND...: runs one stage with its output in the log.
logged() {
  local name="$1"
  shift
  echo "stage: $name"
  if ! "$@" >>"$log" 2>&1; then
    cat "$log" >&2
    echo "FAILED at stage '$name' (log: $log)" >&2
    exit 1
  fi
}

logged setup bash scripts/setup.sh
logged cmake cmake -S "$root" -B "$root/build"
logged build-programs cmake --build "$root/build" -j"$(nproc)" --target "${targets[@]}"
bash scripts/chain.sh "$root/out/example" "$root/build" 20
