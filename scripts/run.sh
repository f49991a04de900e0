#!/usr/bin/env bash
# Installs what is needed, builds the program, starts the local stand-in messaging server
# behind nginx with nchan on loopback, and runs the program against it.
#
#   bash scripts/run.sh            the first account (instance key "VorlaneDesktop")
#   bash scripts/run.sh --second   a second account beside it ("VorlaneDesktopSecond"),
#                                  on the server the first run started
#
# Data: VORLANE_RUN_DIR (default: run/ in the repository). The program's data root is
# $VORLANE_RUN_DIR/config/Vorlane/<instance key>/ (logs in its logs/ folder); the servers
# keep their files and logs in $VORLANE_RUN_DIR/servers/. The servers (the stand-in server
# with nginx, and chrony as a local NTP server) stop when the run that started them ends.
#
# The build (build/, with debug information) is configured only when it is not configured so
# yet; VORLANE_JOBS sets the number of build jobs (default: half the cores).
set -euo pipefail
cd "$(dirname "$0")/.."

key=VorlaneDesktop
case "${1:-}" in
    "") ;;
    --second) key=VorlaneDesktopSecond ;;
    *) echo "usage: $0 [--second]" >&2; exit 2 ;;
esac
run_dir="${VORLANE_RUN_DIR:-$PWD/run}"
mkdir -p "$run_dir"
run_dir="$(cd "$run_dir" && pwd)"
url_file="$run_dir/server-url"
ntp_port_file="$run_dir/ntp-port"
support_file="$run_dir/support-hash"

bash scripts/install-deps.sh
# A warm start keeps the configured build: cmake --build reconfigures by itself when a
# CMakeLists.txt changed.
configured() {
    local cache=build/CMakeCache.txt
    [ -f build/build.ninja ] && [ -f "$cache" ] \
        && grep -qx 'CMAKE_GENERATOR:INTERNAL=Ninja' "$cache" \
        && grep -qx 'CMAKE_BUILD_TYPE:STRING=RelWithDebInfo' "$cache" \
        && grep -qx 'VORLANE_DEBUG_INFO:BOOL=ON' "$cache"
}
if ! configured; then
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORLANE_DEBUG_INFO=ON
fi
cores="$(nproc)"
jobs="${VORLANE_JOBS:-$((cores > 1 ? cores / 2 : 1))}"
cmake --build build --target vorlane-desktop --parallel "$jobs"

answers() {
    /usr/bin/python3 - "$1" <<'PY'
import sys, urllib.request
try:
    urllib.request.urlopen(sys.argv[1] + "/__control/health", timeout=3).read()
except Exception:
    sys.exit(1)
PY
}

# Whether an NTP server answers on 127.0.0.1 at the port.
ntp_answers() {
    /usr/bin/python3 - "$1" <<'PY'
import socket, sys
s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
s.settimeout(2)
try:
    s.sendto(b"\x1b" + bytes(47), ("127.0.0.1", int(sys.argv[1])))
    sys.exit(0 if len(s.recvfrom(512)[0]) >= 48 else 1)
except Exception:
    sys.exit(1)
PY
}

# Makes a user of the stand-in server that plays the support account; prints its key hash.
make_support_account() {
    /usr/bin/python3 - "$1" <<'PY'
import json, sys, urllib.request
request = urllib.request.Request(sys.argv[1] + "/__control/users", method="POST",
                                 data=json.dumps({"name": "Support"}).encode(),
                                 headers={"Content-Type": "application/json"})
print(json.load(urllib.request.urlopen(request, timeout=10))["pk_hash"])
PY
}

# chrony on a free loopback port, serving this machine's clock as a local reference: it sets
# no clock and runs as the user of the script. Writes the port to $ntp_port_file once it
# answers.
start_ntp() {
    local dir="$run_dir/servers/ntp" port
    mkdir -p "$dir"
    rm -f "$dir/chronyd.pid"
    port="$(/usr/bin/python3 -c 'import socket; s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')"
    printf '%s\n' "port $port" "bindaddress 127.0.0.1" "allow 127.0.0.1" "local stratum 10" \
        "cmdport 0" "pidfile $dir/chronyd.pid" "driftfile $dir/drift" >"$dir/chrony.conf"
    [ -x /usr/sbin/chronyd ] || return 0
    /usr/sbin/chronyd -U -u "$(id -un)" -x -d -f "$dir/chrony.conf" >"$dir/chronyd.log" 2>&1 &
    ntp_pid=$!
    for _ in $(seq 1 10); do
        if ntp_answers "$port"; then
            echo "$port" >"$ntp_port_file"
            return 0
        fi
        sleep 0.5
    done
}

server_url=""
if [ -s "$url_file" ] && answers "$(cat "$url_file")"; then
    server_url="$(cat "$url_file")"
    echo "Using the running servers at $server_url"
else
    mkdir -p "$run_dir/servers"
    rm -f "$ntp_port_file" "$support_file"
    control="$run_dir/servers/control"
    rm -f "$control"
    mkfifo "$control"
    /usr/bin/python3 tests/support/event_servers.py "$run_dir/servers" \
        <"$control" >"$run_dir/servers/ready.json" &
    servers_pid=$!
    ntp_pid=""
    # Holding the control pipe open keeps the servers running; closing it stops them.
    exec 3>"$control"
    trap 'exec 3>&-; if [ -n "$ntp_pid" ]; then kill "$ntp_pid" 2>/dev/null || true; fi
          wait "$servers_pid" 2>/dev/null || true
          rm -f "$url_file" "$control" "$ntp_port_file" "$support_file"' EXIT
    for _ in $(seq 1 120); do
        [ -s "$run_dir/servers/ready.json" ] && break
        sleep 0.5
    done
    server_url="$(/usr/bin/python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["url"])' \
        "$run_dir/servers/ready.json")"
    echo "$server_url" >"$url_file"
    echo "Servers on $server_url (nginx with nchan in front of the stand-in server)"
    start_ntp
    if [ -s "$ntp_port_file" ]; then
        echo "NTP server on 127.0.0.1:$(cat "$ntp_port_file") (chrony)"
    else
        echo "No local NTP server (see $run_dir/servers/ntp/chronyd.log): the program" \
            "goes by the system clock" >&2
    fi
fi
# The servers of an earlier run may have none yet.
if [ ! -s "$support_file" ]; then
    make_support_account "$server_url" >"$support_file"
fi
echo "Support account: $(cat "$support_file")"
# Without a local NTP server the program asks a loopback port where none listens: nothing
# leaves the machine.
ntp_port=9
if [ -s "$ntp_port_file" ] && ntp_answers "$(cat "$ntp_port_file")"; then
    ntp_port="$(cat "$ntp_port_file")"
fi

echo "Data root: $run_dir/config/Vorlane/$key"
XDG_CONFIG_HOME="$run_dir/config" VORLANE_SERVER="$server_url" \
    VORLANE_NTP_HOST=127.0.0.1 VORLANE_NTP_PORT="$ntp_port" \
    VORLANE_SUPPORT_PK_HASH="$(cat "$support_file")" \
    build/program/vorlane-desktop "$key"
