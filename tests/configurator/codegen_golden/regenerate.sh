#!/usr/bin/env bash
# Rewrites the expected outputs of every code-generation fixture from the current generator.
# Use it only on purpose, after a deliberate change of a generated text, and review
# `git diff` before committing: the expected files were derived by hand from the templates.
#
# Usage: regenerate.sh [BUILD_DIR]   (default: build)
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
build="$(cd "${1:-$here/../../../build}" && pwd)"
program="$build/tests/configurator/mwr_codegen_golden_tests"
[ -x "$program" ] || { echo "no test program at $program" >&2; exit 1; }
KORVAN_REGENERATE_GOLDEN=1 "$program" --gtest_filter='Benches/GoldenCodegen.*'
