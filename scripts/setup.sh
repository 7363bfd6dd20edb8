#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the example need, when missing.
set -euo pipefail
packages=(cmake g++ make pkg-config libxerces-c-dev libtinyxml2-dev libpcap-dev libssl-dev
          googletest libgtest-dev libgmock-dev libbenchmark-dev libxml2-utils python3 nlohmann-json3-dev
          clang libclang-rt-14-dev clang-format iproute2
          dpkg-dev file lintian man-db groff-base
          libgraphviz-dev nlohmann-json3-dev chromium)
# The bench explorer's browser test runs on node; a node installed otherwise (with its own
# npm) is kept.
command -v node > /dev/null || packages+=(nodejs)
command -v npm > /dev/null || packages+=(npm)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO=sudo
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
fi

# puppeteer-core for the bench explorer's browser test, as locked.
browser_test="$(cd "$(dirname "$0")/.." && pwd)/tests/explore/browser"
if [ ! -d "$browser_test/node_modules" ] || [ "$browser_test/package-lock.json" -nt "$browser_test/node_modules" ]; then
  (cd "$browser_test" && npm ci --no-audit --no-fund --loglevel=error)
fi
