#!/usr/bin/env bash
# install_tree.sh BUILD_DIR WORK_DIR
# Installs BUILD_DIR with `cmake --install` under the prefix /opt/korvan into the staging
# folder WORK_DIR/stage (DESTDIR), then checks the tree: programs, versioned libraries,
# headers, manual pages, schema, examples, a pkg-config file naming the prefix, the CMake
# package, and no RUNPATH entry naming the current folder; the uninstall the user guide gives (the install manifest) removes every
# file again.
set -uo pipefail
if [ $# -ne 2 ] || [ ! -d "$1" ]; then
  sed -n '2s/^# /usage: /p' "$0" >&2
  exit 2
fi
build="$1"
work="$2"
prefix=/opt/korvan
stage="$work/stage"
faults=0

fault() {
  echo "$1"
  faults=$((faults + 1))
}

rm -rf "$work"
mkdir -p "$work"
# The install rewrites the build's manifest: a user's own install keeps its manifest.
manifest="$build/install_manifest.txt"
[ -f "$manifest" ] && cp "$manifest" "$work/user_manifest.txt"
restore_manifest() {
  if [ -f "$work/user_manifest.txt" ]; then cp "$work/user_manifest.txt" "$manifest"; else rm -f "$manifest"; fi
}
trap restore_manifest EXIT
if ! DESTDIR="$stage" cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1; then
  cat "$work/install.log"
  exit 1
fi

root="$stage$prefix"
for path in bin/korvan_meshwright bin/korvan_loader bin/runvex bin/korvan_vcard \
            include/korvan/korvan.h include/korvan/korvutil.h include/lynkwr/inOutTable.h \
            share/man/man1/korvan_meshwright.1.gz share/man/man1/korvan_vcard.1.gz \
            share/korvan/korvanConfiguratorSchema.xsd \
            share/doc/korvan/examples/bench/korvanConfiguration.xml \
            share/doc/korvan/examples/two-hosts/korvanConfiguration.xml \
            share/doc/korvan/examples/policing/korvanConstraint.xml \
            share/doc/korvan/examples/app/exampleApp.c share/doc/korvan/reports.md; do
  [ -e "$root/$path" ] || fault "not installed: $path"
done
for library in libkorvan libkorvutil; do
  [ -n "$(find "$root" -name "$library.so.3")" ] || fault "not installed with its SONAME: $library.so.3"
done
pc="$(find "$root" -name korvan.pc | head -n 1)"
if [ -z "$pc" ]; then
  fault "not installed: korvan.pc"
elif ! grep -qx "prefix=$prefix" "$pc"; then
  fault "korvan.pc does not name the prefix $prefix: $(head -n 1 "$pc")"
fi
[ -n "$(find "$root" -name korvanConfig.cmake)" ] || fault "not installed: korvanConfig.cmake"
grep -qx "$prefix/bin/korvan_meshwright" "$manifest" 2>/dev/null \
  || fault "no install manifest listing the installed files"
python3 "$(dirname "$0")/check_runpath.py" "$root" >"$work/runpath.log" \
  || fault "installed files look for libraries in the current folder: $(head -n 3 "$work/runpath.log")"
[ "$faults" -eq 0 ] || exit 1

# The uninstall path of the user guide, with the staging folder in front of each path.
sed "s|^|$stage|" "$manifest" | xargs rm -f
left="$(find "$stage" -type f -o -type l)"
[ -z "$left" ] || fault "left after the uninstall: $left"
[ "$faults" -eq 0 ]
