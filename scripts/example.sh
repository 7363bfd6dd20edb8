#!/usr/bin/env bash
# Sets up the machine, builds the programs and runs the whole chain on the bundled example
# bench with a virtual card: configure, build the setup library, load, check, run.
# Everything it writes goes to out/example.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
bash scripts/setup.sh
bash scripts/build.sh build
bash scripts/chain.sh "$root/out/example" "$root/build" 20
