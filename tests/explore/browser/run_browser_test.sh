#!/usr/bin/env bash
# run_browser_test.sh MESHWRIGHT SOURCE_DIR WORK_DIR
# Writes the explorer of the example bench and of the large generated bench (24 switches in a
# ring, 9 hosts each) with korvan_meshwright, then drives each page in headless Chromium
# (explore_page.test.js); the screenshots stay in WORK_DIR. Exit 77 means skipped (outside CI
# only).
set -uo pipefail
meshwright="$1"; source_dir="$2"; work="$3"
here="$source_dir/tests/explore/browser"
if ! command -v node > /dev/null; then
  [ "${CI:-}" = true ] && { echo "node is not installed (required in CI)" >&2; exit 1; }
  echo "node is not installed: test skipped" >&2; exit 77
fi
rm -rf "$work/example" && mkdir -p "$work/example"
cd "$work/example"
"$meshwright" -i "$source_dir/examples/bench/korvanConfiguration.xml" -e HOST1.PCI_1 \
  -o bench.ktb -m lynkware/ --explore explorer || exit 1
NODE_PATH="$here/node_modules" node "$here/explore_page.test.js" explorer/bench.html \
  explorer/routes.json "$work/bench-explorer.png" || exit $?

rm -rf "$work/large" && mkdir -p "$work/large"
cd "$work/large"
python3 "$source_dir/bench/reader/genbench.py" 24 9 4094 > bench.xml || exit 1
"$meshwright" -i bench.xml -e H0000.CARD_1 -o bench.ktb -m lynkware/ --explore explorer > /dev/null || exit 1
NODE_PATH="$here/node_modules" node "$here/explore_page.test.js" explorer/bench.html \
  explorer/routes.json "$work/bench-explorer-large.png"
