#!/usr/bin/env bash
# The long soak of the message road: builds the soak test and the program's test build in
# build/, then runs the soak with the number of messages given (10,000 by default) and prints
# its figures. VORLANE_SOAK_SEED, VORLANE_SOAK_FAULT_PERCENT and VORLANE_SOAK_KILLS pass through.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
source scripts/builds.sh
configure_build build
cmake --build build --parallel "${VORLANE_JOBS:-$(nproc)}" --target soak_tests vorlane-desktop-test

# The programs' data folders and logs stay for a look when the soak fails.
home=$(mktemp -d)
export VORLANE_SOAK_MESSAGES=${1:-10000}
export QT_QPA_PLATFORM=offscreen QTEST_FUNCTION_TIMEOUT=86400000
cmake -DTEST_PROGRAM="$PWD/build/tests/soak/soak_tests" -DTEST_CLASS=SoakTest \
    -DTEST_HOME="$home/run" -P cmake/RunIsolated.cmake > "$home/soak.log" 2>&1 \
    && status=0 || status=$?
grep -aE '^(PASS|FAIL|QINFO.*soak:|Totals)|Loc:' "$home/soak.log" || true
if [ "$status" -eq 0 ]; then
    rm -rf "$home"
else
    echo "the soak failed; its log is $home/soak.log, the programs' folders are where it says" >&2
fi
exit "$status"
