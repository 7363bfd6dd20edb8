#!/usr/bin/env bash
# Sets up the machine, builds the tools and runs the configurator on the bundled example
# bench. Everything it writes goes to out/example.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
bash scripts/setup.sh
bash scripts/build.sh build
out="$root/out/example"
mkdir -p "$out"
"$root/build/configurator/korvan_meshwright" -i examples/bench/korvanConfiguration.xml \
  -e HOST1.PCI_1 -o "$out/korvanConfiguration.ktb" -m "$out/lynkware/"
