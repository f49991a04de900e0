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
# keep their files and logs in $VORLANE_RUN_DIR/servers/. The servers stop when the run that
# started them ends.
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

bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build --target vorlane-desktop --parallel "$(nproc)"

answers() {
    /usr/bin/python3 - "$1" <<'PY'
import sys, urllib.request
try:
    urllib.request.urlopen(sys.argv[1] + "/__control/health", timeout=3).read()
except Exception:
    sys.exit(1)
PY
}

server_url=""
if [ -s "$url_file" ] && answers "$(cat "$url_file")"; then
    server_url="$(cat "$url_file")"
    echo "Using the running servers at $server_url"
else
    mkdir -p "$run_dir/servers"
    control="$run_dir/servers/control"
    rm -f "$control"
    mkfifo "$control"
    /usr/bin/python3 tests/support/event_servers.py "$run_dir/servers" \
        <"$control" >"$run_dir/servers/ready.json" &
    servers_pid=$!
    # Holding the control pipe open keeps the servers running; closing it stops them.
    exec 3>"$control"
    trap 'exec 3>&-; wait "$servers_pid" 2>/dev/null || true; rm -f "$url_file" "$control"' EXIT
    for _ in $(seq 1 120); do
        [ -s "$run_dir/servers/ready.json" ] && break
        sleep 0.5
    done
    server_url="$(/usr/bin/python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["url"])' \
        "$run_dir/servers/ready.json")"
    echo "$server_url" >"$url_file"
    echo "Servers on $server_url (nginx with nchan in front of the stand-in server)"
fi

echo "Data root: $run_dir/config/Vorlane/$key"
XDG_CONFIG_HOME="$run_dir/config" VORLANE_SERVER="$server_url" \
    build/program/vorlane-desktop "$key"
