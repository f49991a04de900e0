#!/usr/bin/env bash
# Installs what is needed, builds the program and runs it against the local stand-in messaging
# server behind nginx with nchan on loopback, starting the servers when none run for the run
# folder yet.
#
#   bash scripts/run.sh [--second] [--linked]
#     --second   a second account beside the first (instance key "VorlaneDesktopSecond" instead
#                of "VorlaneDesktop"), on the same servers
#     --linked   a desktop that shows the device-linking screen, to be linked to a main device,
#                instead of being the account's main device. The first start of a data root
#                decides its role; later starts keep it.
#
# Data: VORLANE_RUN_DIR (default: run/ in the repository). The program's data root is
# $VORLANE_RUN_DIR/config/Vorlane/<instance key>/ (logs in its logs/ folder); the servers
# (scripts/run-servers.sh) keep their files and logs in $VORLANE_RUN_DIR/servers/ and run in a
# session of their own until no program of the folder runs any more. A program whose login has
# no session bus that answers (DBUS_SESSION_BUS_ADDRESS unset or dead) is given the servers'
# one, which stops with them.
#
# The build (build/, with debug information) is configured only when it is not configured so
# yet; VORLANE_JOBS sets the number of build jobs (default: half the cores). VORLANE_RUN_PROGRAM
# names another build of the program to run instead (the tests run their test build so): then
# nothing is built.
set -euo pipefail
cd "$(dirname "$0")/.."

usage() {
    echo "usage: $0 [--second] [--linked]" >&2
    exit 2
}
key=VorlaneDesktop
linked=""
for argument in "$@"; do
    case "$argument" in
        --second) key=VorlaneDesktopSecond ;;
        --linked) linked=yes ;;
        *) usage ;;
    esac
done
run_dir="${VORLANE_RUN_DIR:-$PWD/run}"
mkdir -p "$run_dir"
run_dir="$(cd "$run_dir" && pwd)"
data_root="$run_dir/config/Vorlane/$key"
url_file="$run_dir/server-url"
ntp_port_file="$run_dir/ntp-port"
support_file="$run_dir/support-hash"
bus_file="$run_dir/session-bus"

# The role: a data root started with --linked is marked so and stays a secondary device; any
# other is the account's main device (the program's last argument "master", which it stores).
linked_mark="$run_dir/linked-$key"
stored_mode() {
    /usr/bin/python3 - "$data_root/appsettings.json" <<'PY'
import json, sys
try:
    with open(sys.argv[1]) as f:
        print(json.load(f).get("mode", ""))
except (OSError, ValueError, AttributeError):
    print("")
PY
}
if [ -n "$linked" ] && [ ! -e "$linked_mark" ]; then
    if [ "$(stored_mode)" = master ]; then
        echo "$data_root is the account's main device already: --linked needs a data root of" \
            "its own (another VORLANE_RUN_DIR, or --second on a fresh one)" >&2
        exit 2
    fi
    : >"$linked_mark"
fi
role=(master)
if [ -e "$linked_mark" ]; then
    role=()
    [ -n "$linked" ] || echo "$data_root was started with --linked: it stays a secondary device"
fi

bash scripts/install-deps.sh
program="${VORLANE_RUN_PROGRAM:-}"
if [ -z "$program" ]; then
    source scripts/builds.sh
    # A warm start keeps the configured build: cmake --build reconfigures by itself when a
    # CMakeLists.txt changed.
    configured() {
        local cache=build/CMakeCache.txt
        [ -f build/build.ninja ] && [ -f "$cache" ] && built_with_clang build \
            && grep -qx 'CMAKE_GENERATOR:INTERNAL=Ninja' "$cache" \
            && grep -qx 'CMAKE_BUILD_TYPE:STRING=RelWithDebInfo' "$cache" \
            && grep -qx 'VORLANE_DEBUG_INFO:BOOL=ON' "$cache"
    }
    if ! configured; then
        configure_build build -DVORLANE_DEBUG_INFO=ON
    fi
    cores="$(nproc)"
    jobs="${VORLANE_JOBS:-$((cores > 1 ? cores / 2 : 1))}"
    cmake --build build --target vorlane-desktop --parallel "$jobs"
    program=build/program/vorlane-desktop
fi

answers() {
    /usr/bin/python3 - "$1" <<'PY'
import sys, urllib.request
try:
    urllib.request.urlopen(sys.argv[1] + "/__control/health", timeout=3).read()
except Exception:
    sys.exit(1)
PY
}

# This run uses the folder's servers for as long as its program runs: the program inherits the
# shared lock (descriptor 4), and the servers stop once nobody holds it.
exec 4>>"$run_dir/in-use"
flock -s 4
# One run at a time looks for the servers and starts them.
exec 5>>"$run_dir/starting"
flock -x 5
if [ -s "$url_file" ] && answers "$(cat "$url_file")"; then
    echo "Using the running servers at $(cat "$url_file")"
else
    rm -f "$url_file"
    mkdir -p "$run_dir/servers"
    log="$run_dir/servers/run-servers.log"
    logged="$(stat -c %s "$log" 2>/dev/null || echo 0)"
    setsid bash scripts/run-servers.sh "$run_dir" </dev/null 4>&- 5>&- >>"$log" 2>&1 &
    servers_pid=$!
    while [ ! -s "$url_file" ] && kill -0 "$servers_pid" 2>/dev/null; do
        sleep 0.2
    done
    tail -c +$((logged + 1)) "$log"
    [ -s "$url_file" ] || exit 1
fi
flock -u 5
exec 5>&-
server_url="$(cat "$url_file")"
echo "Support account: $(cat "$support_file")"
# Without a local NTP server the program asks a loopback port where none listens: nothing
# leaves the machine.
ntp_port=9
if [ -s "$ntp_port_file" ]; then
    ntp_port="$(cat "$ntp_port_file")"
    echo "NTP server on 127.0.0.1:$ntp_port (chrony)"
fi

# The login's session bus when it answers (asked only when named: a bare dbus-send would start
# a bus of its own), else the servers' one.
bus_answers() {
    [ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ] && [ -x /usr/bin/dbus-send ] \
        && /usr/bin/dbus-send --session --dest=org.freedesktop.DBus --type=method_call \
            --print-reply / org.freedesktop.DBus.GetId >/dev/null 2>&1
}
if ! bus_answers && [ -s "$bus_file" ]; then
    export DBUS_SESSION_BUS_ADDRESS="$(cat "$bus_file")"
    echo "Session bus of the servers: $DBUS_SESSION_BUS_ADDRESS"
fi

echo "Data root: $data_root"
# A login without a session of its own (ssh, a container) has no runtime folder: one in the run
# folder, the owner's alone.
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
    export XDG_RUNTIME_DIR="$run_dir/runtime"
    mkdir -p -m 700 "$XDG_RUNTIME_DIR"
fi
export XDG_CONFIG_HOME="$run_dir/config" VORLANE_SERVER="$server_url" \
    VORLANE_NTP_HOST=127.0.0.1 VORLANE_NTP_PORT="$ntp_port" \
    VORLANE_SUPPORT_PK_HASH="$(cat "$support_file")"
exec "$program" "$key" "${role[@]}"
