#!/usr/bin/python3
"""Local HTTP server for the updater tests.

Usage: update_server.py FOLDER [--tls CERT_FOLDER]
Listens on 127.0.0.1 on a free port, prints the port, and stops when stdin closes. With --tls it
makes a test root CA and a certificate for 127.0.0.1 in CERT_FOLDER (as nginx_tls.py does),
serves the routes over TLS, serves them in plain HTTP on a second port too, and prints one JSON
line: {"https": PORT, "http": PORT, "root_ca": PATH}.
Routes (GET and HEAD):
  /files/NAME          the file NAME of FOLDER with its Content-Length
  /slow/NAME           the same in 8 pieces, 300 ms apart
  /chunked/NAME        the file in chunked transfer encoding (no length), 8 chunks 300 ms apart
  /truncated/NAME      promises the whole file, sends half of it and closes the connection
  /truncated-once/NAME as /truncated the first time NAME is asked for, then as /slow
  /redirect-http/NAME  302 to /files/NAME on the plain-HTTP port
  /big                 HEAD: Content-Length 104857600, no body
  /nolength            200 without Content-Length
  anything else        404
"""

import json
import os
import ssl
import sys
import threading
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

FOLDER = sys.argv[1]
PLAIN_PORT = [0]
TRUNCATED_ONCE = set()
TRUNCATED_LOCK = threading.Lock()


class Handler(BaseHTTPRequestHandler):
    protocol_version = 'HTTP/1.0'

    def log_message(self, *args):
        pass

    def file_bytes(self, name):
        path = os.path.join(FOLDER, os.path.basename(name))
        if not os.path.isfile(path):
            return None
        with open(path, 'rb') as f:
            return f.read()

    def answer(self, body_wanted):
        parts = self.path.split('?')[0].strip('/').split('/')
        kind = parts[0]
        if kind == 'big':
            self.send_response(200)
            self.send_header('Content-Length', '104857600')
            self.end_headers()
            return
        if kind == 'nolength':
            self.send_response(200)
            self.end_headers()
            if body_wanted:
                self.wfile.write(b'no length given')
            return
        data = self.file_bytes(parts[1]) if len(parts) == 2 else None
        kinds = ('files', 'slow', 'chunked', 'truncated', 'truncated-once', 'redirect-http')
        if kind not in kinds or data is None:
            self.send_response(404)
            self.send_header('Content-Length', '0')
            self.end_headers()
            return
        if kind == 'redirect-http':
            self.send_response(302)
            self.send_header('Location', 'http://127.0.0.1:%d/files/%s' % (PLAIN_PORT[0], parts[1]))
            self.send_header('Content-Length', '0')
            self.end_headers()
            return
        if kind == 'truncated-once':
            with TRUNCATED_LOCK:
                first = parts[1] not in TRUNCATED_ONCE
                if body_wanted:
                    TRUNCATED_ONCE.add(parts[1])
            kind = 'truncated' if first else 'slow'
        if kind == 'chunked':
            self.send_chunked(data, body_wanted)
            return
        self.send_response(200)
        self.send_header('Content-Type', 'application/zip')
        self.send_header('Content-Length', str(len(data)))
        self.end_headers()
        if not body_wanted:
            return
        if kind == 'files':
            self.wfile.write(data)
        elif kind == 'slow':
            step = max(1, (len(data) + 7) // 8)
            for i in range(0, len(data), step):
                self.wfile.write(data[i:i + step])
                self.wfile.flush()
                time.sleep(0.3)
        else:
            self.wfile.write(data[:len(data) // 2])
            self.wfile.flush()
            self.close_connection = True

    def send_chunked(self, data, body_wanted):
        self.protocol_version = 'HTTP/1.1'
        self.send_response(200)
        self.send_header('Content-Type', 'application/zip')
        self.send_header('Transfer-Encoding', 'chunked')
        self.send_header('Connection', 'close')
        self.end_headers()
        self.close_connection = True
        if not body_wanted:
            return
        step = max(1, (len(data) + 7) // 8)
        for i in range(0, len(data), step):
            piece = data[i:i + step]
            self.wfile.write(b'%x\r\n%s\r\n' % (len(piece), piece))
            self.wfile.flush()
            time.sleep(0.3)
        self.wfile.write(b'0\r\n\r\n')
        self.wfile.flush()

    def do_GET(self):
        try:
            self.answer(True)
        except (BrokenPipeError, ConnectionResetError):
            pass

    def do_HEAD(self):
        self.answer(False)


def serve():
    server = ThreadingHTTPServer(('127.0.0.1', 0), Handler)
    server.daemon_threads = True
    return server


def tls_server(cert_folder):
    sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..',
                                    'support'))
    from nginx_tls import make_ca, make_server_cert
    os.makedirs(cert_folder, exist_ok=True)
    root_key, root_pem = make_ca(cert_folder, 'root', '/CN=Vorlane Test Root CA')
    key, pem = make_server_cert(cert_folder, 'server', root_key, root_pem)
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(pem, key)
    server = serve()
    server.socket = context.wrap_socket(server.socket, server_side=True)
    return server, root_pem


def main():
    servers = [serve()]
    if len(sys.argv) == 4 and sys.argv[2] == '--tls':
        secure, root_pem = tls_server(sys.argv[3])
        servers.append(secure)
        PLAIN_PORT[0] = servers[0].server_address[1]
        line = json.dumps({'https': secure.server_address[1], 'http': PLAIN_PORT[0],
                           'root_ca': root_pem})
    else:
        line = str(servers[0].server_address[1])
    for server in servers:
        threading.Thread(target=server.serve_forever, daemon=True).start()
    print(line, flush=True)
    sys.stdin.read()
    for server in servers:
        server.shutdown()


if __name__ == '__main__':
    main()
