#!/usr/bin/env python3
"""Debian's Janus WebRTC gateway with its WebSocket transport and video room plugin, on
loopback, for tests.

Usage:
    /usr/bin/python3 janus_gateway.py <folder>

Writes a configuration into <folder> that loads only the WebSocket transport and the video
room plugin (its log: <folder>/janus.log) and starts /usr/bin/janus with it:
    the Janus API over WebSocket (subprotocol "janus-protocol", indented JSON) on a free
    127.0.0.1 port, every request checked against a random api secret;
    the Admin API over WebSocket on a second free port, with a random admin secret;
    one video room with a random number, pin and room secret, and audio level events
    (talking after 0.5 s above the threshold).
ICE uses host candidates of the interfaces Janus sees (Janus leaves loopback out), no STUN.

Protocol with the test, one JSON object per line:
    stdout: once the API accepts connections
            {"ws_url": "ws://127.0.0.1:P", "admin_url": "ws://127.0.0.1:A",
             "api_secret": "...", "admin_secret": "...", "room": N, "pin": "...",
             "janus_pid": PID}
            then one {"event": "admin", "answer": {...}} per admin command;
            a start-up failure prints {"error": "..."} and exits 1.
    stdin:  {"cmd": "admin", "request": {...}}: one Admin API request (the admin secret and
            a transaction are added), e.g. {"janus": "destroy_session", "session_id": N}.
It stops Janus and exits when its standard input closes, or on SIGTERM.
"""

import asyncio
import glob
import json
import os
import secrets
import signal
import subprocess
import sys
import time

import websockets

import nginx_tls

JANUS = "/usr/bin/janus"
READY_TIMEOUT_S = 20.0


def janus_modules():
    """Janus's module folder under the multiarch library folder of this machine."""
    for folder in sorted(glob.glob("/usr/lib/*/janus")):
        if os.path.exists(os.path.join(folder, "plugins", "libjanus_videoroom.so")):
            return folder
    raise RuntimeError("no Janus modules under /usr/lib/*/janus")


def write_config(folder, ports, credentials):
    lib = janus_modules()
    for sub, name in (("plugins", "libjanus_videoroom.so"), ("transports", "libjanus_websockets.so")):
        os.makedirs(os.path.join(folder, sub), exist_ok=True)
        link = os.path.join(folder, sub, name)
        if not os.path.exists(link):
            os.symlink(os.path.join(lib, sub, name), link)
    for sub in ("events", "loggers"):
        os.makedirs(os.path.join(folder, sub), exist_ok=True)
    files = {
        "janus.jcfg": f"""
general: {{
    configs_folder = "{folder}"
    plugins_folder = "{folder}/plugins"
    transports_folder = "{folder}/transports"
    events_folder = "{folder}/events"
    loggers_folder = "{folder}/loggers"
    debug_level = 4
    api_secret = "{credentials["api_secret"]}"
    admin_secret = "{credentials["admin_secret"]}"
    session_timeout = 60
}}
media: {{
}}
nat: {{
    nice_debug = false
}}
""",
        "janus.transport.websockets.jcfg": f"""
general: {{
    json = "indented"
    ws = true
    ws_ip = "127.0.0.1"
    ws_port = {ports[0]}
    wss = false
}}
admin: {{
    admin_ws = true
    admin_ws_ip = "127.0.0.1"
    admin_ws_port = {ports[1]}
    admin_wss = false
}}
""",
        "janus.plugin.videoroom.jcfg": f"""
general: {{
}}
room-{credentials["room"]}: {{
    description = "Test room"
    pin = "{credentials["pin"]}"
    secret = "{credentials["room_secret"]}"
    publishers = 6
    audiolevel_event = true
    audio_active_packets = 25
    audio_level_average = 60
}}
""",
    }
    for name, text in files.items():
        with open(os.path.join(folder, name), "w") as f:
            f.write(text)


def start_janus(folder):
    credentials = {"api_secret": secrets.token_hex(12), "admin_secret": secrets.token_hex(12),
                   "room": 1000 + secrets.randbelow(899000), "pin": secrets.token_hex(6),
                   "room_secret": secrets.token_hex(8)}
    ports = nginx_tls.free_ports(2)
    write_config(folder, ports, credentials)
    log = open(os.path.join(folder, "janus.log"), "ab")
    proc = subprocess.Popen([JANUS, "-C", os.path.join(folder, "janus.jcfg"), "-F", folder,
                             "--disable-colors"],
                            stdin=subprocess.DEVNULL, stdout=log, stderr=log,
                            preexec_fn=nginx_tls.die_with_parent)
    log.close()
    deadline = time.monotonic() + READY_TIMEOUT_S
    while time.monotonic() < deadline and proc.poll() is None:
        if all(nginx_tls.accepting(p) for p in ports):
            return proc, ports, credentials
        time.sleep(0.05)
    stop(proc)
    raise RuntimeError("janus did not start; see %s/janus.log" % folder)


def stop(proc):
    if proc.poll() is None:
        proc.send_signal(signal.SIGTERM)
        try:
            proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()


def say(obj):
    print(json.dumps(obj), flush=True)


async def admin(url, secret, request):
    request = dict(request, admin_secret=secret, transaction=secrets.token_hex(6))
    async with websockets.connect(url, subprotocols=["janus-admin-protocol"]) as ws:
        await ws.send(json.dumps(request))
        while True:
            answer = json.loads(await asyncio.wait_for(ws.recv(), 10))
            if answer.get("transaction") == request["transaction"]:
                return answer


async def serve(admin_url, admin_secret):
    loop = asyncio.get_running_loop()
    stdin = asyncio.StreamReader()
    await loop.connect_read_pipe(lambda: asyncio.StreamReaderProtocol(stdin), sys.stdin)
    while True:
        line = await stdin.readline()
        if not line:
            return
        if not line.strip():
            continue
        command = json.loads(line)
        if command.get("cmd") == "admin":
            try:
                answer = await admin(admin_url, admin_secret, command["request"])
            except (OSError, asyncio.TimeoutError, websockets.exceptions.WebSocketException) as e:
                answer = {"error": str(e)}
            say({"event": "admin", "answer": answer})


def main():
    if len(sys.argv) != 2:
        say({"error": "usage: janus_gateway.py <folder>"})
        return 1
    folder = os.path.abspath(sys.argv[1])
    os.makedirs(folder, exist_ok=True)
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))
    try:
        proc, ports, credentials = start_janus(folder)
    except (OSError, RuntimeError) as e:
        say({"error": str(e)})
        return 1
    try:
        admin_url = "ws://127.0.0.1:%d" % ports[1]
        say({"ws_url": "ws://127.0.0.1:%d" % ports[0], "admin_url": admin_url,
             "api_secret": credentials["api_secret"], "admin_secret": credentials["admin_secret"],
             "room": credentials["room"], "pin": credentials["pin"], "janus_pid": proc.pid})
        asyncio.run(serve(admin_url, credentials["admin_secret"]))
    finally:
        stop(proc)
    return 0


if __name__ == "__main__":
    sys.exit(main())
