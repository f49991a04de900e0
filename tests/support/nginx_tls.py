#!/usr/bin/env python3
"""Local TLS test servers: one nginx master plus two raw sockets on loopback.

Usage:
    /usr/bin/python3 nginx_tls.py <folder>

<folder> is created when missing; everything the fixture makes lives in it.

Certificates (made with the openssl CLI, EC P-256):
    <folder>/ca/root.pem       test root CA; trust it in the code under test
    <folder>/ca/foreign.pem    a second, unrelated CA that the code must refuse
    server certificates signed by each CA, valid for DNS:localhost and
    IP:127.0.0.1 (CN=localhost), under <folder>/ca/.

Servers, all on 127.0.0.1, on free ports chosen at run time:
    good         TLS, test root:   GET /api/version -> 200 {"version":"test"};
                                   any other path -> files under <folder>/www
    unavailable  TLS, test root:   every request -> 503
    foreign      TLS, foreign CA:  same as good
    plain        plain HTTP:       GET /api/version -> 200 {"version":"test"};
                                   any other path -> files under <folder>/www
                                   (a provider list goes to
                                   <folder>/www/api/proxy/list)
    closed       a port that was bound and closed again: connections are refused
    silent       accepts connections, reads and discards, never answers

Files under <folder>/www are read on every request, so a test may rewrite
them while the fixture runs.

Protocol: once every server accepts connections, one JSON line goes to
standard output, e.g.
    {"good": 40001, "unavailable": 40002, "foreign": 40003, "plain": 40004,
     "closed": 40005, "silent": 40006, "folder": "...", "root_ca": "...",
     "foreign_ca": "...", "www": "...", "nginx_pid": 1234}
The fixture then runs until its standard input closes or it receives SIGTERM
or SIGINT; it then stops nginx and exits 0. On a start-up failure it prints
one line {"error": "..."} and exits 1. nginx logs to <folder>/nginx/error.log.
"""

import ctypes
import json
import os
import selectors
import signal
import socket
import subprocess
import sys
import threading
import time

NGINX = "/usr/sbin/nginx"
OPENSSL = "openssl"
START_ATTEMPTS = 5
READY_TIMEOUT_S = 15.0


def run(*args):
    subprocess.run(args, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)


def make_ca(ca_dir, name, subject):
    key = os.path.join(ca_dir, name + ".key")
    pem = os.path.join(ca_dir, name + ".pem")
    run(OPENSSL, "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
        "-nodes", "-keyout", key, "-out", pem, "-days", "3650", "-subj", subject,
        "-addext", "basicConstraints=critical,CA:TRUE",
        "-addext", "keyUsage=critical,keyCertSign,cRLSign")
    return key, pem


def make_server_cert(ca_dir, name, ca_key, ca_pem):
    key = os.path.join(ca_dir, name + ".key")
    csr = os.path.join(ca_dir, name + ".csr")
    pem = os.path.join(ca_dir, name + ".pem")
    ext = os.path.join(ca_dir, name + ".ext")
    with open(ext, "w") as f:
        f.write("subjectAltName=DNS:localhost,IP:127.0.0.1\n"
                "basicConstraints=critical,CA:FALSE\n"
                "keyUsage=critical,digitalSignature,keyEncipherment\n"
                "extendedKeyUsage=serverAuth\n")
    run(OPENSSL, "req", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
        "-keyout", key, "-out", csr, "-subj", "/CN=localhost")
    run(OPENSSL, "x509", "-req", "-in", csr, "-CA", ca_pem, "-CAkey", ca_key,
        "-CAcreateserial", "-CAserial", os.path.join(ca_dir, name + ".srl"),
        "-out", pem, "-days", "825", "-extfile", ext)
    return key, pem


def make_certificates(folder):
    ca_dir = os.path.join(folder, "ca")
    os.makedirs(ca_dir, exist_ok=True)
    root_key, root_pem = make_ca(ca_dir, "root", "/CN=Vorlane Test Root CA")
    foreign_key, foreign_pem = make_ca(ca_dir, "foreign", "/CN=Foreign Test CA")
    return {
        "root_ca": root_pem,
        "foreign_ca": foreign_pem,
        "trusted": make_server_cert(ca_dir, "server-trusted", root_key, root_pem),
        "foreign": make_server_cert(ca_dir, "server-foreign", foreign_key, foreign_pem),
    }


def free_ports(count):
    sockets = []
    for _ in range(count):
        s = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        s.bind(("127.0.0.1", 0))
        sockets.append(s)
    ports = [s.getsockname()[1] for s in sockets]
    for s in sockets:
        s.close()
    return ports


def tls_server(port, cert, body):
    key, pem = cert
    return f"""
    server {{
        listen 127.0.0.1:{port} ssl;
        server_name localhost 127.0.0.1;
        ssl_certificate {pem};
        ssl_certificate_key {key};
        ssl_protocols TLSv1.2 TLSv1.3;
{body}
    }}
"""


def version_and_files(www):
    return f"""
        location = /api/version {{
            default_type application/json;
            return 200 '{{"version":"test"}}';
        }}
        location / {{
            root {www};
            default_type application/json;
        }}
"""


def nginx_preamble(nginx_dir, error_level, connections):
    """The main and events blocks and the opening of the http block: one foreground master
    with one worker, every file inside nginx_dir."""
    temp = os.path.join(nginx_dir, "temp")
    return f"""
user root;
daemon off;
master_process on;
worker_processes 1;
pid {nginx_dir}/nginx.pid;
error_log {nginx_dir}/error.log {error_level};

events {{
    worker_connections {connections};
}}

http {{
    access_log {nginx_dir}/access.log;
    client_body_temp_path {temp}/body;
    proxy_temp_path {temp}/proxy;
    fastcgi_temp_path {temp}/fastcgi;
    uwsgi_temp_path {temp}/uwsgi;
    scgi_temp_path {temp}/scgi;
    keepalive_timeout 5;
"""


def nginx_config(folder, ports, certs, www):
    nginx_dir = os.path.join(folder, "nginx")
    unavailable = "        location / { return 503; }\n"
    return nginx_preamble(nginx_dir, "info", 256) + f"""{tls_server(ports["good"], certs["trusted"], version_and_files(www))}
{tls_server(ports["unavailable"], certs["trusted"], unavailable)}
{tls_server(ports["foreign"], certs["foreign"], version_and_files(www))}
    server {{
        listen 127.0.0.1:{ports["plain"]};
        server_name localhost 127.0.0.1;
{version_and_files(www)}
    }}
}}
"""


def die_with_parent():
    # A child must not outlive its fixture, even when the fixture is killed.
    PR_SET_PDEATHSIG = 1
    ctypes.CDLL(None, use_errno=True).prctl(PR_SET_PDEATHSIG, signal.SIGTERM)


def accepting(port):
    try:
        with socket.create_connection(("127.0.0.1", port), timeout=1.0):
            return True
    except OSError:
        return False


def owns_ports(pid, ports):
    """Whether process pid holds the sockets listening on 127.0.0.1 at every port: a port chosen
    free may be taken by another run before nginx binds it, and that run's server answers."""
    wanted = {"0100007F:%04X" % port for port in ports}
    listening = {}
    with open("/proc/net/tcp") as table:
        next(table)
        for line in table:
            fields = line.split()
            if fields[1] in wanted and fields[3] == "0A":
                listening[fields[1]] = fields[9]
    if len(listening) != len(wanted):
        return False
    held = set()
    for fd in os.listdir("/proc/%d/fd" % pid):
        try:
            target = os.readlink("/proc/%d/fd/%s" % (pid, fd))
        except OSError:
            continue
        if target.startswith("socket:["):
            held.add(target[len("socket:["):-1])
    return all(inode in held for inode in listening.values())


def start_nginx(folder, certs, www):
    nginx_dir = os.path.join(folder, "nginx")
    os.makedirs(os.path.join(nginx_dir, "temp"), exist_ok=True)
    conf = os.path.join(nginx_dir, "nginx.conf")
    last_error = "nginx did not start"
    for _ in range(START_ATTEMPTS):
        names = ["good", "unavailable", "foreign", "plain"]
        ports = dict(zip(names, free_ports(len(names))))
        with open(conf, "w") as f:
            f.write(nginx_config(folder, ports, certs, www))
        log = open(os.path.join(nginx_dir, "stderr.log"), "ab")
        proc = subprocess.Popen([NGINX, "-p", nginx_dir, "-c", conf, "-e",
                                 os.path.join(nginx_dir, "error.log")],
                                stdin=subprocess.DEVNULL, stdout=log, stderr=log,
                                preexec_fn=die_with_parent)
        log.close()
        deadline = time.monotonic() + READY_TIMEOUT_S
        while time.monotonic() < deadline and proc.poll() is None:
            if all(accepting(p) for p in ports.values()) and owns_ports(proc.pid, ports.values()):
                return proc, ports
            time.sleep(0.05)
        if proc.poll() is None:
            proc.kill()
        proc.wait()
        last_error = f"nginx exited with {proc.returncode}; see {nginx_dir}/error.log"
    raise RuntimeError(last_error)


def closed_port():
    return free_ports(1)[0]


class SilentServer:
    """Accepts connections and reads what comes, but never answers."""

    def __init__(self):
        self._listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        self._listener.bind(("127.0.0.1", 0))
        self._listener.listen(128)
        self._listener.setblocking(False)
        self.port = self._listener.getsockname()[1]
        self._selector = selectors.DefaultSelector()
        self._selector.register(self._listener, selectors.EVENT_READ)
        threading.Thread(target=self._run, daemon=True).start()

    def _run(self):
        while True:
            for key, _ in self._selector.select():
                sock = key.fileobj
                if sock is self._listener:
                    try:
                        conn, _ = sock.accept()
                    except OSError:
                        continue
                    conn.setblocking(False)
                    self._selector.register(conn, selectors.EVENT_READ)
                    continue
                try:
                    data = sock.recv(65536)
                except BlockingIOError:
                    continue
                except OSError:
                    data = b""
                if not data:
                    self._selector.unregister(sock)
                    sock.close()


def main():
    if len(sys.argv) != 2:
        print(json.dumps({"error": "usage: nginx_tls.py <folder>"}), flush=True)
        return 1
    folder = os.path.abspath(sys.argv[1])
    www = os.path.join(folder, "www")
    os.makedirs(os.path.join(www, "api", "proxy"), exist_ok=True)

    stop = threading.Event()
    signal.signal(signal.SIGTERM, lambda *_: stop.set())
    signal.signal(signal.SIGINT, lambda *_: stop.set())

    try:
        certs = make_certificates(folder)
        proc, ports = start_nginx(folder, certs, www)
    except (OSError, RuntimeError, subprocess.CalledProcessError) as e:
        detail = getattr(e, "stderr", b"") or b""
        print(json.dumps({"error": f"{e} {detail.decode(errors='replace')}".strip()}), flush=True)
        return 1

    silent = SilentServer()
    ports["closed"] = closed_port()
    ports["silent"] = silent.port
    info = dict(ports, folder=folder, root_ca=certs["root_ca"], foreign_ca=certs["foreign_ca"],
                www=www, nginx_pid=proc.pid)
    print(json.dumps(info), flush=True)

    def wait_for_stdin_eof():
        while sys.stdin.buffer.read1(4096):
            pass
        stop.set()

    threading.Thread(target=wait_for_stdin_eof, daemon=True).start()
    while not stop.wait(0.2):
        if proc.poll() is not None:
            break

    if proc.poll() is None:
        proc.send_signal(signal.SIGTERM)
        try:
            proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()
    return 0


if __name__ == "__main__":
    sys.exit(main())
