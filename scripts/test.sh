#!/usr/bin/env bash
# Sets up the machine and checks the sources' format, then builds and runs the whole test suite twice: a regular build
# with warnings as errors (from which the Debian package is also made and checked in a
# scratch root), and a build under AddressSanitizer and UndefinedBehaviorSanitizer. Last,
# it builds the fuzz targets and runs each for a bounded time (FUZZ_SECONDS, default 90).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
bash scripts/setup.sh

# The sources keep the house style of .clang-format.
bash scripts/format.sh --check

bash scripts/build.sh build -DKORVAN_WERROR=ON -DKORVAN_BUILD_TESTS=ON -DKORVAN_BUILD_BENCH=ON -DCMAKE_INSTALL_PREFIX=/usr
(cd build && ctest --output-on-failure -j2 --timeout 300)

# The Debian package, made from the same build, unpacked into a scratch root and checked
# there: lintian, the programs' versions, the example application and chain.
deb="$(bash scripts/package.sh build)"
bash scripts/check_package.sh "$deb" "$root/build/package-check"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
bash scripts/build.sh build-asan -DKORVAN_SANITIZE=ON -DKORVAN_BUILD_TESTS=ON -DKORVAN_BUILD_BENCH=OFF \
  -DCMAKE_BUILD_TYPE=Debug
(cd build-asan && ctest --output-on-failure -j2 --timeout 600)

bash scripts/fuzz.sh "${FUZZ_SECONDS:-90}" "$root/build-fuzz"
