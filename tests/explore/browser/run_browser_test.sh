#!/usr/bin/env bash
# run_browser_test.sh MESHWRIGHT SOURCE_DIR WORK_DIR
# Writes the explorer of the example bench with korvan_meshwright, then drives its page in
# headless Chromium (explore_page.test.js). Exit 77 means skipped (outside CI only).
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
  explorer/routes.json "$work/bench-explorer.png"
