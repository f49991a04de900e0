#!/usr/bin/env bash
# Runs the clang-tidy checks of .clang-tidy over the sources and headers of the layer libraries and
# the program, with the compile commands of a build made by scripts/builds.sh:
#   scripts/tidy.sh <build dir> [<jobs>]
# The build must have been built: the sources include what it generates (moc output, protocol
# records). clang-tidy reads a clang build's precompiled headers; a build by GCC is checked without
# them.
# Fails on any finding. The tests and benchmarks would double the run, which CI's hour cannot
# spare, so they are left out (scripts/tidy_commands.py).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:?usage: scripts/tidy.sh <build dir> [<jobs>]}
jobs=${2:-$(nproc)}
python3 scripts/tidy_commands.py "$build" "$build/tidy"
# Findings in the tree's own files only: neither Qt's nor those the build generates.
folders=$(git ls-files '*.h' '*.cpp' | sed -n 's|/.*||p' | sort -u | paste -sd '|')
# The static analyzer in its shallow mode, as editors run it in the background: it follows every
# function's paths with fewer calls inlined, at a third of the deep mode's time.
run-clang-tidy -quiet -j "$jobs" -p "$build/tidy" -config="$(cat .clang-tidy)" \
    -header-filter="^$PWD/($folders)/" \
    -extra-arg=-Xclang -extra-arg=-analyzer-config -extra-arg=-Xclang -extra-arg=mode=shallow \
    >"$build/tidy/findings.log" 2>&1 || status=$?
if [ "${status:-0}" -ne 0 ]; then
    sed 's/\x1b\[[0-9;]*m//g' "$build/tidy/findings.log" | python3 scripts/tidy_commands.py --source-lines \
        | grep -E 'warning:|error:' | sort -u >&2 || true
    echo "clang-tidy: findings above ($build/tidy/findings.log)" >&2
    exit 1
fi
