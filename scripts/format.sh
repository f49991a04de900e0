#!/usr/bin/env bash
# Formats every C++ file of the project with the repository's clang-format style.
# With --check, changes nothing and fails when a file is not formatted; --check <build dir> also
# runs the clang-tidy checks over that build's sources (scripts/tidy.sh; the build must be built).
set -euo pipefail
cd "$(dirname "$0")/.."
mode=(-i)
[ "${1:-}" = "--check" ] && mode=(--dry-run --Werror)
git ls-files -z '*.h' '*.cpp' | xargs -0 -r clang-format "${mode[@]}"
if [ "${1:-}" = "--check" ] && [ -n "${2:-}" ]; then
    bash scripts/tidy.sh "$2"
fi
