#!/usr/bin/env bash
# clang-format over every tracked C++ file, with the repository's .clang-format.
#   scripts/format.sh           formats the files in place
#   scripts/format.sh --check   changes nothing; fails and names each file that is not formatted
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files '*.cpp' '*.h')
if [ "${1:-}" = "--check" ]; then
    clang-format --dry-run -Werror "${files[@]}"
else
    clang-format -i "${files[@]}"
fi
