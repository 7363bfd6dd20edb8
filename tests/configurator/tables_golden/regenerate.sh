#!/usr/bin/env bash
# Rewrites the expected outputs of every golden fixture from the current korvan_meshwright.
# Use it only on purpose, after a deliberate change of output, and review `git diff` before
# committing: the expected files of the default configurations were first derived by hand
# (derive_default_ktb.py) and must keep agreeing with that derivation.
#
# Usage: regenerate.sh [BUILD_DIR]   (default: build)
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
build="$(cd "${1:-$here/../../../build}" && pwd)"
program="$build/configurator/korvan_meshwright"
[ -x "$program" ] || { echo "no program at $program" >&2; exit 1; }

for fixture in "$here"/*/; do
    [ -f "$fixture/args" ] || continue
    work="$(mktemp -d)"
    read -r args < "$fixture/args"
    args="${args//@FIXTURE@/${fixture%/}}"
    status=0
    # shellcheck disable=SC2086 # the arguments are split like a command line
    (cd "$work" && "$program" $args >"$work.out" 2>"$work.err") || status=$?
    rm -rf "$fixture/expected"
    mkdir -p "$fixture/expected"
    cp -r "$work"/. "$fixture/expected/"
    [ -n "$(ls -A "$fixture/expected")" ] || touch "$fixture/expected/.keep"
    # Messages name the bench by the path given; the fixture's own folder is written as
    # @FIXTURE@, as in args, so the expected texts hold wherever the sources lie.
    sed "s|${fixture%/}|@FIXTURE@|g" "$work.out" > "$fixture/expected_stdout"
    sed "s|${fixture%/}|@FIXTURE@|g" "$work.err" > "$fixture/expected_stderr"
    if [ "$status" -ne 0 ]; then echo "$status" > "$fixture/expected_status"; else rm -f "$fixture/expected_status"; fi
    [ -s "$fixture/expected_stderr" ] || rm -f "$fixture/expected_stderr"
    rm -rf "$work" "$work.out" "$work.err"
    echo "regenerated $(basename "$fixture") (status $status)"
done
