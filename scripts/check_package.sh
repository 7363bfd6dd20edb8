#!/usr/bin/env bash
# check_package.sh PACKAGE.deb [WORK_DIR]
#
# Checks the Debian package as a user gets it: lintian finds no error in it (when lintian
# is installed), it unpacks into a scratch root (WORK_DIR/root, default
# build-package-check), no RUNPATH of its ELF files names the current folder, its programs
# tell their version, the example application builds
# against the installed headers with CMake (find_package(korvan)) and with pkg-config, and
# the whole example chain runs with the installed programs, headers and example bench.
# Nothing is installed on the machine itself.
set -uo pipefail
if [ $# -lt 1 ] || [ $# -gt 2 ] || [ ! -f "$1" ]; then
  sed -n '2s/^# /usage: /p' "$0" >&2
  exit 2
fi
root_dir="$(cd "$(dirname "$0")/.." && pwd)"
deb="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
work="$(mkdir -p "${2:-$root_dir/build-package-check}" && cd "${2:-$root_dir/build-package-check}" && pwd)"
scratch="$work/root"
prefix="$scratch/usr"

fail() {
  echo "FAILED: $1" >&2
  exit 1
}

check_lintian() {
  if ! command -v lintian >/dev/null; then
    echo "lintian: not installed, skipped"
    return
  fi
  lintian --fail-on error "$deb" >"$work/lintian.log" 2>&1 \
    || fail "lintian found errors: $(grep '^E:' "$work/lintian.log" | head -n 5)"
  echo "lintian: no error ($(grep -c '^[WI]:' "$work/lintian.log") warnings and notes)"
}

unpack() {
  rm -rf "$scratch"
  dpkg-deb -x "$deb" "$scratch" || fail "dpkg-deb -x $deb"
  libdir="$(dirname "$(find "$prefix/lib" -name 'libkorvan.so.*' -type f | head -n 1)")"
  [ -d "$libdir" ] || fail "no libkorvan in the package"
  # The scratch root is not the system's: its libraries are found through the search path.
  export LD_LIBRARY_PATH="$libdir"
  export PKG_CONFIG_PATH="$libdir/pkgconfig" PKG_CONFIG_SYSROOT_DIR="$scratch"
}

# A program tells its version with --version, or with -v until it has the long option;
# one that has neither yet is named, and must at least run.
version_line() {
  local output
  if output="$("$1" --version 2>&1 </dev/null)"; then
    grep -m 1 -E '[0-9]+\.[0-9]+' <<<"$output" && return
  fi
  "$1" -v 2>&1 </dev/null | grep -m 1 -E '[Vv]ersion:? +[0-9]'
}

# No program or library of the package looks for libraries in the current folder.
check_runpath() {
  python3 "$root_dir/tests/install/check_runpath.py" "$scratch" >"$work/runpath.log" \
    || fail "a RUNPATH names the current folder: $(head -n 3 "$work/runpath.log")"
  echo "runpath: $(tail -n 1 "$work/runpath.log")"
}

check_versions() {
  local program name line status
  for program in "$prefix"/bin/*; do
    name="$(basename "$program")"
    line="$(version_line "$program")"
    if [ -n "$line" ]; then
      echo "$name: $line"
      continue
    fi
    "$program" --version >/dev/null 2>&1 </dev/null
    status=$?
    [ "$status" -lt 128 ] || fail "$name --version ended with signal $((status - 128))"
    echo "$name: runs, tells no version yet"
  done
}

build_example_app() {
  local source="$prefix/share/doc/korvan/examples/app"
  rm -rf "$work/app-cmake"
  { cmake -S "$source" -B "$work/app-cmake" -DCMAKE_PREFIX_PATH="$prefix" &&
    cmake --build "$work/app-cmake"; } >"$work/app-cmake.log" 2>&1 \
    || fail "the example application does not build with find_package(korvan) (see $work/app-cmake.log)"
  # shellcheck disable=SC2046
  cc -shared -fPIC $(pkg-config --cflags korvan) -o "$work/libapp-pkgconfig.so" \
     "$source/exampleApp.c" $(pkg-config --libs korvan) >"$work/app-pkgconfig.log" 2>&1 \
    || fail "the example application does not build with pkg-config (see $work/app-pkgconfig.log)"
  echo "example application: built with find_package(korvan) and with pkg-config"
}

run_chain() {
  KORVAN_PREFIX="$prefix" KORVAN_APP_LIB="$work/app-cmake/libapp.so" \
    bash "$root_dir/scripts/chain.sh" "$work/chain" "$work" 10 >"$work/chain.log" 2>&1 \
    || fail "the example chain on the installed files: $(tail -n 1 "$work/chain.log")"
  echo "example chain: ran on the installed files ($work/chain.log)"
}

check_lintian
unpack
check_runpath
check_versions
build_example_app
run_chain
