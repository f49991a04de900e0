#!/usr/bin/python3
"""Local HTTP server for the updater tests.

Usage: update_server.py FOLDER
Listens on 127.0.0.1 on a free port, prints the port, and stops when stdin closes.
Routes (GET and HEAD):
  /files/NAME      the file NAME of FOLDER with its Content-Length
  /slow/NAME       the same in 8 pieces, 300 ms apart
  /truncated/NAME  promises the whole file, sends half of it and closes the connection
  /big             HEAD: Content-Length 104857600, no body
  /nolength        200 without Content-Length
  anything else    404
"""

import os
import sys
import threading
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

FOLDER = sys.argv[1]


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
        if kind not in ('files', 'slow', 'truncated') or data is None:
            self.send_response(404)
            self.send_header('Content-Length', '0')
            self.end_headers()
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

    def do_GET(self):
        try:
            self.answer(True)
        except (BrokenPipeError, ConnectionResetError):
            pass

    def do_HEAD(self):
        self.answer(False)


def main():
    server = ThreadingHTTPServer(('127.0.0.1', 0), Handler)
    server.daemon_threads = True
    threading.Thread(target=server.serve_forever, daemon=True).start()
    print(server.server_address[1], flush=True)
    sys.stdin.read()
    server.shutdown()


if __name__ == '__main__':
    main()
