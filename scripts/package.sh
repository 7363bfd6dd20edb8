#!/usr/bin/env bash
# package.sh [BUILD_DIR] [cmake options...]
#
# Builds the programs and libraries in BUILD_DIR (default build-package) for an install
# under /usr and makes the Debian package there with CPack. Prints the package's path.
# A BUILD_DIR that already holds a build keeps its options (tests and benchmarks
# included); only the install prefix is set.
set -euo pipefail
if [ "${1:-}" = "-h" ] || [ "${1:-}" = "--help" ]; then
  sed -n '2,7s/^# \{0,1\}//p' "$0"
  exit 0
fi
root="$(cd "$(dirname "$0")/.." && pwd)"
dir="${1:-$root/build-package}"
[ $# -gt 0 ] && shift
log="$dir/package.log"
mkdir -p "$dir"
if ! { cmake -S "$root" -B "$dir" -DCMAKE_INSTALL_PREFIX=/usr "$@" &&
       cmake --build "$dir" -j"$(nproc)" &&
       (cd "$dir" && cpack -G DEB); } >"$log" 2>&1; then
  tail -n 40 "$log" >&2
  echo "package.sh: the package could not be made (whole log: $log)" >&2
  exit 1
fi
sed -n "s/^CPack: - package: \(.*\) generated\.$/\1/p" "$log"
