#!/usr/bin/env python3
"""The stand-in messaging server behind nginx with nchan, on loopback.

Usage:
    /usr/bin/python3 event_servers.py <folder> [--verbose] [--ports=N,T,L] [--state-file=F]

<folder> is created when missing; nginx's configuration, temporary files and
logs live in <folder>/nginx (error log: <folder>/nginx/error.log), the test
certificates in <folder>/ca (made as nginx_tls.py makes them).

What runs, on 127.0.0.1 and free ports chosen at run time (--ports: nginx's plain, TLS and
lossy ports of an earlier run, taken again when all three are free, so that clients of that run
find the servers where they were; --state-file: the stand-in server keeps its state in that
file and starts from it, run_server.py --state-file):
    nginx (Debian's, with libnginx-mod-nchan loaded from its module folder), on
    a plain-HTTP port and a TLS port (certificate for 127.0.0.1 from the test
    root CA <folder>/ca/root.pem), both serving:
        /sub   nchan WebSocket subscriber on the channel named by ?session=
               (meta framing with the subprotocol "ws+meta.nchan"; a new
               subscriber first gets the buffered messages, oldest first)
        /pub   nchan publisher on the same channel (POST the body)
        /api/version  200 {"version":"test"} (the reachability probe)
        /      everything else proxied to the stand-in server, with long
               request lines allowed (GET envelopes travel in the query)
    and a third plain-HTTP port ("lossy_url") serving the same, except that its
    /pub answers 204 and publishes nothing: posts to it are lost;
    the stand-in server (tests/server/run_server.py), which publishes every
    push event it queues through nginx's /pub to each push token of the
    receiver, besides keeping it in its outbox.

nginx runs in a process group of its own whose id is its "nginx_pid": signal the
group (kill -STOP -<nginx_pid>) to pause the master and its workers together.

Protocol: once both accept connections, one JSON line goes to standard output:
    {"url": "http://127.0.0.1:N", "nginx_port": N, "tls_url": "https://127.0.0.1:T",
     "root_ca": "<folder>/ca/root.pem", "lossy_url": "http://127.0.0.1:L", "server_port": M,
     "server_url": "http://127.0.0.1:M", "nginx_pid": P, "server_pid": Q,
     "folder": "..."}
"url" and "tls_url" are the addresses clients use (nginx). Lines read from standard input
then control nginx while the stand-in server keeps its state:
    stop     stop nginx (the port then refuses connections)
    start    start nginx again on the same port
Each command is answered by one JSON line, {"ok": true} or {"error": "..."}.
The fixture runs until its standard input closes or it receives SIGTERM or
SIGINT, then stops both and exits 0. On a start-up failure it prints one line
{"error": "..."} and exits 1.
"""

import json
import os
import signal
import socket
import subprocess
import sys
import threading
import time

import nginx_tls

NGINX = "/usr/sbin/nginx"
NCHAN_MODULE = "/usr/lib/nginx/modules/ngx_nchan_module.so"
SERVER_SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "server", "run_server.py")
READY_TIMEOUT_S = 20.0
START_ATTEMPTS = 5


def locations(server_port, publisher=True):
    pub = """
            nchan_publisher http websocket;
            nchan_channel_id $arg_session;
            nchan_message_buffer_length 64;
            nchan_message_timeout 10m;
            client_max_body_size 4m;
            client_body_buffer_size 4m;""" if publisher else """
            # Accepted and thrown away: nothing is published.
            return 204;"""
    return f"""
        location = /sub {{
            nchan_subscriber websocket;
            nchan_channel_id $arg_session;
            nchan_subscriber_first_message oldest;
            nchan_websocket_ping_interval 0;
        }}
        location = /pub {{{pub}
        }}
        # The reachability probe of the proxy selector and the network monitor.
        location = /api/version {{
            default_type application/json;
            return 200 '{{"version":"test"}}';
        }}
        location / {{
            proxy_pass http://127.0.0.1:{server_port};
            proxy_http_version 1.1;
            proxy_set_header Host $http_host;
            proxy_set_header Connection "";
            proxy_request_buffering off;
            proxy_buffering off;
            proxy_read_timeout 300s;
            proxy_send_timeout 300s;
        }}
"""


def nginx_config(nginx_dir, ports, server_port, cert):
    key, pem = cert
    return f"load_module {NCHAN_MODULE};" + nginx_tls.nginx_preamble(nginx_dir, "notice", 512) + f"""    # GET envelopes travel in the query string.
    large_client_header_buffers 8 4m;
    client_max_body_size 512m;
    nchan_max_channel_id_length 256;

    server {{
        listen 127.0.0.1:{ports[0]};
        server_name localhost 127.0.0.1;
{locations(server_port)}
    }}
    server {{
        listen 127.0.0.1:{ports[1]} ssl;
        server_name localhost 127.0.0.1;
        ssl_certificate {pem};
        ssl_certificate_key {key};
        ssl_protocols TLSv1.2 TLSv1.3;
{locations(server_port)}
    }}
    server {{
        listen 127.0.0.1:{ports[2]};
        server_name localhost 127.0.0.1;
{locations(server_port, publisher=False)}
    }}
}}
"""


class Nginx:
    def __init__(self, folder):
        self.dir = os.path.join(folder, "nginx")
        os.makedirs(os.path.join(self.dir, "temp"), exist_ok=True)
        self.conf = os.path.join(self.dir, "nginx.conf")
        self.proc = None
        self.ports = []

    def write_config(self, ports, server_port, cert):
        self.ports = ports
        with open(self.conf, "w") as f:
            f.write(nginx_config(self.dir, ports, server_port, cert))

    def start(self):
        """Starts nginx on its ports; True once both accept connections."""
        log = open(os.path.join(self.dir, "stderr.log"), "ab")
        self.proc = subprocess.Popen([NGINX, "-p", self.dir, "-c", self.conf, "-e",
                                      os.path.join(self.dir, "error.log")],
                                     stdin=subprocess.DEVNULL, stdout=log, stderr=log,
                                     preexec_fn=nginx_tls.die_with_parent, start_new_session=True)
        log.close()
        deadline = time.monotonic() + READY_TIMEOUT_S
        while time.monotonic() < deadline and self.proc.poll() is None:
            if all(nginx_tls.accepting(p) for p in self.ports) \
                    and nginx_tls.owns_ports(self.proc.pid, self.ports):
                return True
            time.sleep(0.05)
        self.stop()
        return False

    def stop(self):
        if self.proc is None:
            return
        if self.proc.poll() is None:
            # A paused nginx (a test's SIGSTOP to its group) must wake up to hear the stop.
            try:
                os.killpg(self.proc.pid, signal.SIGCONT)
            except OSError:
                pass
            self.proc.send_signal(signal.SIGTERM)
            try:
                self.proc.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        self.proc = None


def start_server(nginx_port, verbose, state_file):
    env = dict(os.environ, VORLANE_PUSH_PUBLISHER="http://127.0.0.1:%d" % nginx_port)
    args = ["/usr/bin/python3", SERVER_SCRIPT]
    if verbose:
        args.append("--verbose")
    if state_file:
        args.append("--state-file=" + state_file)
    proc = subprocess.Popen(args, stdin=subprocess.PIPE, stdout=subprocess.PIPE, env=env,
                            preexec_fn=nginx_tls.die_with_parent)
    line = proc.stdout.readline()
    try:
        return proc, json.loads(line)["port"]
    except (ValueError, KeyError, TypeError):
        proc.kill()
        proc.wait()
        raise RuntimeError("the stand-in server did not start")


def stop_server(proc):
    if proc.poll() is None:
        proc.stdin.close()
        try:
            proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()


def port_free(port):
    with socket.socket(socket.AF_INET, socket.SOCK_STREAM) as s:
        # As nginx binds: connections of an earlier run left in TIME_WAIT do not hold the port.
        s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        try:
            s.bind(("127.0.0.1", port))
            return True
        except OSError:
            return False


def option(args, name):
    """The value of --name=value among args; empty when it is not given."""
    for arg in args:
        if arg.startswith("--%s=" % name):
            return arg[len(name) + 3:]
    return ""


def preferred_ports(args):
    """The ports of --ports=N,T,L when all three are free; None otherwise."""
    try:
        ports = [int(p) for p in option(args, "ports").split(",")]
    except ValueError:
        return None
    if len(ports) == 3 and len(set(ports)) == 3 and all(0 < p < 65536 for p in ports) \
            and all(port_free(p) for p in ports):
        return ports
    return None


def say(obj):
    print(json.dumps(obj), flush=True)


def main():
    args = [a for a in sys.argv[1:] if a != "--verbose" and not a.startswith("--ports=")
            and not a.startswith("--state-file=")]
    if len(args) != 1:
        say({"error": "usage: event_servers.py <folder> [--verbose] [--ports=N,T,L] "
                      "[--state-file=F]"})
        return 1
    folder = os.path.abspath(args[0])
    nginx = Nginx(folder)

    stop = threading.Event()
    signal.signal(signal.SIGTERM, lambda *_: stop.set())
    signal.signal(signal.SIGINT, lambda *_: stop.set())

    server = None
    try:
        certs = nginx_tls.make_certificates(folder)
        started = False
        preferred = preferred_ports(sys.argv[1:])
        for attempt in range(START_ATTEMPTS):
            ports = preferred if attempt == 0 and preferred else nginx_tls.free_ports(3)
            server, server_port = start_server(ports[0], "--verbose" in sys.argv,
                                               option(sys.argv[1:], "state-file"))
            nginx.write_config(ports, server_port, certs["trusted"])
            if nginx.start():
                started = True
                break
            stop_server(server)
            server = None
        if not started:
            raise RuntimeError("nginx did not start; see %s/error.log" % nginx.dir)
    except (OSError, RuntimeError, subprocess.CalledProcessError) as e:
        if server is not None:
            stop_server(server)
        say({"error": str(e)})
        return 1

    say({"url": "http://127.0.0.1:%d" % nginx.ports[0], "nginx_port": nginx.ports[0],
         "tls_url": "https://127.0.0.1:%d" % nginx.ports[1], "root_ca": certs["root_ca"],
         "lossy_url": "http://127.0.0.1:%d" % nginx.ports[2],
         "server_port": server_port, "server_url": "http://127.0.0.1:%d" % server_port,
         "nginx_pid": nginx.proc.pid, "server_pid": server.pid, "folder": folder})

    lock = threading.Lock()

    def read_commands():
        for raw in sys.stdin:
            command = raw.strip()
            with lock:
                if command == "stop":
                    nginx.stop()
                    say({"ok": True})
                elif command == "start":
                    if nginx.proc is None and nginx.start():
                        say({"ok": True, "nginx_pid": nginx.proc.pid})
                    else:
                        say({"error": "nginx did not start again"})
                elif command:
                    say({"error": "unknown command"})
        stop.set()

    threading.Thread(target=read_commands, daemon=True).start()
    while not stop.wait(0.2):
        if server.poll() is not None:
            break

    with lock:
        nginx.stop()
        stop_server(server)
    return 0


if __name__ == "__main__":
    sys.exit(main())
