#!/usr/bin/env bash
# Builds the libFuzzer targets in the sanitizer build (clang, ASan and UBSan, the fuzzer's
# coverage instrumentation in every target; build-asan, which scripts/test.sh builds and tests
# too) and runs each one for a short, bounded time from a small seed corpus. A crash or a
# sanitizer report fails the script.
#   VORLANE_FUZZ_BUDGET   seconds of fuzzing summed over the targets run, shared among them
#                         (default 150; they run as many at once as there are build jobs)
#   VORLANE_FUZZ_SECONDS  time per target (default the budget divided among them, at least 5)
#   VORLANE_FUZZ_DIR      build folder (default build-asan in the repository)
#   VORLANE_FUZZ_TARGETS  the targets to run (default all), by name
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/builds.sh

dir=${VORLANE_FUZZ_DIR:-build-asan}
# target -> its folder in the build tree
declare -A folders=(
    [crypto_fuzz_data_block]=tests/crypto/fuzz
    [crypto_fuzz_envelope]=tests/crypto/fuzz
    [crypto_fuzz_message_packet]=tests/crypto/fuzz
    [crypto_fuzz_session]=tests/crypto/fuzz
    [proto_fuzz_record]=tests/proto/fuzz
    [api_fuzz_event]=tests/api/fuzz
    [api_fuzz_server_lists]=tests/api/fuzz
    [foundation_fuzz_proxy_list]=tests/foundation/fuzz
    [app_fuzz_update_archive]=tests/app/fuzz
    [parsing_fuzz_message]=tests/messenger/parsing/fuzz
    [parsing_fuzz_signal]=tests/messenger/parsing/fuzz
    [parsing_fuzz_own_device]=tests/messenger/parsing/fuzz
    [contacts_fuzz_contact_link]=tests/contacts/fuzz
    [sync_fuzz_snapshot_archive]=tests/sync/fuzz
    [sync_fuzz_key_file]=tests/sync/fuzz
    [calls_fuzz_signalling]=tests/calls/fuzz
    [format_fuzz_markdown]=tests/format/fuzz
)
read -r -a targets <<<"${VORLANE_FUZZ_TARGETS:-${!folders[*]}}"
mapfile -t targets < <(printf '%s\n' "${targets[@]}" | sort)
# The whole step keeps to its budget however many targets there are.
budget=${VORLANE_FUZZ_BUDGET:-150}
share=$((budget / ${#targets[@]}))
seconds=${VORLANE_FUZZ_SECONDS:-$((share > 5 ? share : 5))}

# A folder configured before keeps its settings (the test script's own options among them).
[ -f "$dir/CMakeCache.txt" ] || configure_sanitizer_build "$dir" >/dev/null
if ! grep -q '^VORLANE_FUZZ:BOOL=ON' "$dir/CMakeCache.txt"; then
    echo "$dir is not a sanitizer build with the fuzz targets (VORLANE_FUZZ=ON)" >&2
    exit 1
fi
start=$SECONDS
cmake --build "$dir" --parallel "${VORLANE_JOBS:-$(nproc)}" --target "${targets[@]}" \
    crypto_fuzz_seeds proto_fuzz_seeds parsing_fuzz_seeds
echo "build of the fuzz targets in $dir took $((SECONDS - start)) s"

work="$dir/fuzz-run"
rm -rf "$work"
"$dir/tests/crypto/fuzz/crypto_fuzz_seeds" "$work"
"$dir/tests/proto/fuzz/proto_fuzz_seeds" "$work/corpus/record"
"$dir/tests/messenger/parsing/fuzz/parsing_fuzz_seeds" "$work/corpus/message"
mkdir -p "$work/corpus/update_archive"
/usr/bin/python3 tests/app/updater/make_packages.py "$work/corpus/update_archive" /tmp/absolute.txt \
    >/dev/null
/usr/bin/python3 tests/messenger/parsing/fuzz/signal_seeds.py "$work/corpus/signal" \
    "$work/corpus/own_device"
# Snapshots of keys only (the full one's database is large for a seed), each way the archive may
# be encrypted, and one with hostile entry names; the key files' blocks are the crypto seeds'.
mkdir -p "$work/corpus/snapshot_archive" "$work/corpus/key_file" "$work/snapshot-keys"
head -c 300 /dev/urandom >"$work/snapshot-keys/private"
head -c 200 /dev/urandom >"$work/snapshot-keys/certificate"
snapshot() {  # snapshot <name> <make_snapshot.py options...>
    local name=$1; shift
    /usr/bin/python3 tests/support/make_snapshot.py --out "$work/corpus/snapshot_archive/$name" \
        --iv 0000000000000000 --cert-key 00000000000000000000000000000000 \
        --private-key "$work/snapshot-keys/private" --certificate "$work/snapshot-keys/certificate" \
        --keys-only --archive-password fuzz-password "$@" >/dev/null
}
snapshot aes.zip --archive aes
snapshot zipcrypto.zip --archive zipcrypto
snapshot hostile.zip --archive none --extra "../up=x" --extra "/abs=y" --extra "d/e/f=z"
# An entry that writes far more than it declares, behind a nested one.
/usr/bin/python3 tests/support/expanding_zip.py --out "$work/corpus/snapshot_archive/expanding.zip" \
    --entry "d/e=x" --zeros "database_snapshot.sqlite3=4194304:1024" >/dev/null
blocks="$work/corpus/data_block"
cat "$blocks/seed-1" "$blocks/seed-3" "$blocks/seed-2" >"$work/corpus/key_file/three-blocks"
cat "$blocks/seed-0" "$blocks/seed-5" >"$work/corpus/key_file/two-blocks"
# The inputs findings were made with stay in the corpora, beside the seeds.
for seeds in tests/crypto/fuzz/seeds/session tests/api/fuzz/seeds/event \
    tests/foundation/fuzz/seeds/proxy_list tests/format/fuzz/seeds/markdown \
    tests/api/fuzz/seeds/server_lists tests/contacts/fuzz/seeds/contact_link \
    tests/calls/fuzz/seeds/signalling tests/calls/fixtures/signalling \
    tests/messenger/parsing/fixtures/signal_inputs/signal \
    tests/messenger/parsing/fixtures/signal_inputs/own_device; do
    mkdir -p "$work/corpus/$(basename "$seeds")"
    cp "$seeds"/* "$work/corpus/$(basename "$seeds")/"
done
cp tests/sync/fixtures/*.zip "$work/corpus/snapshot_archive/"
export VORLANE_FUZZ_KEY_DIR="$(cd "$work/key" && pwd)"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/tests/lsan.supp}
# fuzz <target>: one bounded run; its log and any crash input stay in the work folder.
fuzz() {
    local target=$1 corpus="$work/corpus/${1#*_fuzz_}"
    mkdir -p "$corpus"
    if ! "$dir/${folders[$target]}/$target" -max_total_time="$seconds" -timeout=30 \
        -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$work/$target-" "$corpus" \
        2>"$work/$target.log"; then
        echo "== $target failed"
        tail -n 60 "$work/$target.log"
        return 1
    fi
    echo "== fuzzed $target for $seconds s"
    grep -E '^(Done|stat::number_of_executed_units)|DONE' "$work/$target.log" || true
}

# Each target keeps a core busy: as many run at once as there are build jobs.
failed=0
running=0
for target in "${targets[@]}"; do
    if [ "$running" -ge "${VORLANE_JOBS:-$(nproc)}" ]; then
        wait -n || failed=1
        running=$((running - 1))
    fi
    fuzz "$target" &
    running=$((running + 1))
done
while [ "$running" -gt 0 ]; do
    wait -n || failed=1
    running=$((running - 1))
done
exit "$failed"
