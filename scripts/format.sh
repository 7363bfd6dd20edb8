#!/usr/bin/env bash
# Formats the project's C and C++ sources with the house style of .clang-format.
#   scripts/format.sh          rewrite the files in place
#   scripts/format.sh --check  list the files that differ from the style, exit 1 if any
# Golden outputs and the runtime's fixture applications are left exactly as written:
# they stand for generated or user code and are compared byte for byte.
set -euo pipefail
cd "$(dirname "$0")/.."

command -v clang-format >/dev/null || { echo "clang-format is not installed (apt-get install clang-format)" >&2; exit 2; }

mapfile -t sources < <(git ls-files '*.c' '*.h' '*.cpp' '*.hpp' \
    | grep -v -e '/expected/' -e '^tests/runtime/fixtures/')

if [[ "${1:-}" == "--check" ]]; then
    differing=0
    for file in "${sources[@]}"; do
        if ! clang-format "$file" | cmp -s - "$file"; then
            echo "$file"
            differing=1
        fi
    done
    if [[ $differing -ne 0 ]]; then
        echo "These files differ from the style of .clang-format: run scripts/format.sh" >&2
    fi
    exit "$differing"
fi
clang-format -i "${sources[@]}"
