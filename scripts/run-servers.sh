#!/usr/bin/env bash
# The servers of one run folder of scripts/run.sh, which starts this script in a session of its
# own when none answer for the folder:
#   - the stand-in messaging server behind nginx with nchan (tests/support/event_servers.py),
#     on the ports of the folder's last servers when they are free and with the state they
#     kept (servers/state.json), so that programs still running from then find them again and
#     go on where they were;
#   - chrony on a loopback port as the programs' NTP server (it sets no clock);
#   - a user of the stand-in server that plays the support account, with the same key each time;
#   - a session bus (dbus-daemon) for the programs of a login that has none, such as a bare X
#     server or Xvfb: without it libdbus would start one of its own with dbus-launch, which
#     outlives every program and writes ~/.dbus/.
# Once they answer, the folder's server-url, ntp-port, support-hash and session-bus files say
# where they are.
# They stop when no run of the folder holds its in-use file any more: every run holds it shared
# for as long as its program runs. SIGTERM to the pid in servers/run-servers.pid stops them at
# once.
#
#   bash scripts/run-servers.sh <run folder>
set -euo pipefail
cd "$(dirname "$0")/.."
# The servers' files (their state holds the sessions' keys) are the owner's alone.
umask 077

run_dir=$1
servers="$run_dir/servers"
url_file="$run_dir/server-url"
ntp_port_file="$run_dir/ntp-port"
support_file="$run_dir/support-hash"
support_key_file="$run_dir/support-key"
bus_file="$run_dir/session-bus"
ports_file="$servers/ports"
mkdir -p "$servers"

servers_pid=""
ntp_pid=""
bus_pid=""
lock_pid=""
stop_servers() {
    if [ -n "$lock_pid" ]; then kill "$lock_pid" 2>/dev/null || true; fi
    rm -f "$url_file" "$ntp_port_file" "$support_file" "$bus_file" "$servers/run-servers.pid"
    # Closing the control pipe stops the stand-in server and nginx.
    exec 3>&- || true
    if [ -n "$ntp_pid" ]; then kill "$ntp_pid" 2>/dev/null || true; fi
    if [ -n "$bus_pid" ]; then
        kill "$bus_pid" 2>/dev/null || true
        wait "$bus_pid" 2>/dev/null || true
    fi
    if [ -n "$servers_pid" ]; then wait "$servers_pid" 2>/dev/null || true; fi
    rm -f "$servers/control" "$servers/session-bus" "$servers/session-bus.pid"
}
trap stop_servers EXIT
trap 'exit 1' TERM INT HUP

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

# chrony on a free loopback port, serving this machine's clock as a local reference; runs as
# the user of the script. Writes the port to $ntp_port_file once it answers.
start_ntp() {
    local dir="$servers/ntp" port
    mkdir -p "$dir"
    # A chrony that outlived the servers before (their script killed outright) goes first.
    local old
    old="$(cat "$dir/chronyd.pid" 2>/dev/null || true)"
    if [ -n "$old" ] && grep -qF "$dir/chrony.conf" "/proc/$old/cmdline" 2>/dev/null; then
        kill "$old" 2>/dev/null || true
        for _ in $(seq 1 20); do
            kill -0 "$old" 2>/dev/null || break
            sleep 0.1
        done
    fi
    rm -f "$dir/chronyd.pid"
    # The port of before when it is free, so that programs still running find it again.
    port="$(/usr/bin/python3 - "$(cat "$dir/port" 2>/dev/null || echo 0)" <<'PY'
import socket, sys
s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
try:
    s.bind(("127.0.0.1", int(sys.argv[1])))
except (OSError, ValueError):
    s.bind(("127.0.0.1", 0))
print(s.getsockname()[1])
PY
)"
    echo "$port" >"$dir/port"
    printf '%s\n' "port $port" "bindaddress 127.0.0.1" "allow 127.0.0.1" "local stratum 10" \
        "cmdport 0" "pidfile $dir/chronyd.pid" "driftfile $dir/drift" >"$dir/chrony.conf"
    if [ ! -x /usr/sbin/chronyd ]; then
        echo "No chronyd: the programs go by the system clock"
        return 0
    fi
    /usr/sbin/chronyd -U -u "$(id -un)" -x -d -f "$dir/chrony.conf" >"$dir/chronyd.log" 2>&1 3>&- &
    ntp_pid=$!
    for _ in $(seq 1 10); do
        if ntp_answers "$port"; then
            echo "$port" >"$ntp_port_file"
            return 0
        fi
        sleep 0.5
    done
    echo "chrony does not answer (see $dir/chronyd.log): the programs go by the system clock"
}

# A session bus of the folder's own, on a socket in the servers' folder. Writes its address to
# $bus_file once it answers.
start_bus() {
    local socket="$servers/session-bus" address
    address="unix:path=$socket"
    if [ ! -x /usr/bin/dbus-daemon ]; then
        echo "No dbus-daemon: programs without a session bus of their login start one themselves"
        return 0
    fi
    # A bus that outlived the servers before (their script killed outright) goes first.
    local old
    old="$(cat "$socket.pid" 2>/dev/null || true)"
    if [ -n "$old" ] && grep -qF "$address" "/proc/$old/cmdline" 2>/dev/null; then
        kill "$old" 2>/dev/null || true
    fi
    rm -f "$socket" "$socket.pid"
    /usr/bin/dbus-daemon --session --nofork --nopidfile --address="$address" \
        </dev/null >"$servers/session-bus.log" 2>&1 3>&- &
    bus_pid=$!
    echo "$bus_pid" >"$socket.pid"
    for _ in $(seq 1 50); do
        if DBUS_SESSION_BUS_ADDRESS="$address" /usr/bin/dbus-send --session \
            --dest=org.freedesktop.DBus --type=method_call --print-reply / \
            org.freedesktop.DBus.GetId >/dev/null 2>&1; then
            echo "$address" >"$bus_file"
            echo "Session bus for programs without one: $address"
            return 0
        fi
        kill -0 "$bus_pid" 2>/dev/null || break
        sleep 0.1
    done
    echo "The session bus did not start (see $servers/session-bus.log)"
}

# The support account: a user of the stand-in server, registered again under its stored public
# key when the servers come back, so that its key hash stays the one the programs were given.
# Prints its key hash.
make_support_account() {
    /usr/bin/python3 - "$1" "$support_key_file" <<'PY'
import json, os, sys, urllib.request
url, key_file = sys.argv[1], sys.argv[2]
spec = {"name": "Support"}
if os.path.exists(key_file):
    with open(key_file) as f:
        spec["public_key"] = f.read().strip()
request = urllib.request.Request(url + "/__control/users", method="POST",
                                 data=json.dumps(spec).encode(),
                                 headers={"Content-Type": "application/json"})
user = json.load(urllib.request.urlopen(request, timeout=10))
with open(key_file + ".new", "w") as f:
    f.write(user["public_key"] + "\n")
os.replace(key_file + ".new", key_file)
print(user["pk_hash"])
PY
}

# The whole script is read before it runs: an edit of the file (a checkout) while the servers
# run does not change what the running copy does.
main() {
    echo $$ >"$servers/run-servers.pid"
    ports_argument=()
    if [ -s "$ports_file" ]; then
        ports_argument=("--ports=$(cat "$ports_file")")
    fi
    rm -f "$servers/control" "$servers/ready.json"
    mkfifo "$servers/control"
    /usr/bin/python3 tests/support/event_servers.py "$servers" "${ports_argument[@]}" \
        "--state-file=$servers/state.json" <"$servers/control" >"$servers/ready.json" &
    servers_pid=$!
    # Holding the control pipe open keeps the servers running; no child of this script holds it.
    exec 3>"$servers/control"
    for _ in $(seq 1 120); do
        [ -s "$servers/ready.json" ] && break
        kill -0 "$servers_pid" 2>/dev/null || break
        sleep 0.5
    done
    read_ready() {
        /usr/bin/python3 -c 'import json, sys; print(json.load(open(sys.argv[1]))[sys.argv[2]])' \
            "$servers/ready.json" "$1"
    }
    if ! server_url="$(read_ready url 2>/dev/null)"; then
        echo "The servers did not start: $(cat "$servers/ready.json" 2>/dev/null)" \
            "(see $servers/nginx/error.log)"
        exit 1
    fi
    tls_port="$(read_ready tls_url)"
    lossy_port="$(read_ready lossy_url)"
    echo "$(read_ready nginx_port),${tls_port##*:},${lossy_port##*:}" >"$ports_file"
    echo "Servers on $server_url (nginx with nchan in front of the stand-in server)"
    start_ntp
    start_bus
    make_support_account "$server_url" >"$support_file"
    echo "$server_url" >"$url_file.new"
    mv "$url_file.new" "$url_file"

    # Until every run of the folder has ended (this script holds the lock then), or the servers
    # end by themselves.
    exec 4>>"$run_dir/in-use"
    while :; do
        flock -x 4 3>&- &
        lock_pid=$!
        local ended="" status=0
        wait -n -p ended "$lock_pid" "$servers_pid" || status=$?
        if [ "$ended" = "$servers_pid" ]; then
            servers_pid=""
            echo "The servers ended (see $servers/nginx/error.log)"
            return
        fi
        if flock -n -x 4; then
            echo "No program of $run_dir runs any more: the servers stop"
            return
        fi
        echo "The wait for the end of the runs ended early (status $status): waiting again"
        sleep 1
    done
}

main; exit
