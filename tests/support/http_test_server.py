#!/usr/bin/python3
"""Local HTTP server for the network tests.

Listens on 127.0.0.1 on a free port and prints that port on the first line of stdout.
It runs until stdin closes (the test process ended) or it is killed.

Routes (any method; HEAD answers without a body):
  /status/<code>[?location=URL&body=TEXT]  answers <code> (location: Location header)
  /echo                      the request as JSON: method, path, query, headers, body (base64)
  /echo-multipart            the body parsed by Python's email parser, as JSON parts
  /hang                      accepts and never answers (until the client goes away)
  /trickle?chunks=N&size=S&interval=MS   200 with N chunks of S bytes, one every MS ms
  /close-mid-body            promises 1000 bytes, sends 100, closes the connection
  /file?size=N&mode=M        N bytes of a fixed pattern; a Range "bytes=K-" request gets
                             206 with Content-Range. Modes:
                               range (default)  a correct 206
                               ignore-range     a 200 with the whole body
                               wrong-start      a 206 starting one byte past K
                               garbage-range    a 206 with an unparsable Content-Range
                               lowercase        a correct 206, header name in lower case
  /flaky                     answers the next code of the path's failure sequence (200 when
                             the sequence is used up)
  /notice?status=C&build=B&url=U&name=N&req=R&body=TEXT   update notice headers
  /garbage-headers           a 200 whose header values hold bytes that are not UTF-8
  /text?body=TEXT&type=T     200 with that body and content type

Control (not counted as hits):
  /control/hits?path=P       {"hits": number of requests to path P}
  /control/reset             forgets hits and failure sequences
  /control/sequence?path=P&codes=503,503,200   sets the failure sequence of P
"""

import base64
import email.parser
import email.policy
import json
import select
import socket
import sys
import threading
import time
import urllib.parse
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

HANG_LIMIT_SECONDS = 120


def pattern(size):
    return bytes(i % 251 for i in range(size))


class State:
    def __init__(self):
        self.lock = threading.Lock()
        self.hits = {}
        self.sequences = {}

    def hit(self, path):
        with self.lock:
            self.hits[path] = self.hits.get(path, 0) + 1

    def count(self, path):
        with self.lock:
            return self.hits.get(path, 0)

    def reset(self):
        with self.lock:
            self.hits.clear()
            self.sequences.clear()

    def set_sequence(self, path, codes):
        with self.lock:
            self.sequences[path] = list(codes)

    def next_code(self, path):
        with self.lock:
            codes = self.sequences.get(path)
            return codes.pop(0) if codes else 200


STATE = State()


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, format, *args):
        pass

    def do_GET(self):
        self.dispatch()

    do_POST = do_PUT = do_PATCH = do_DELETE = do_HEAD = do_OPTIONS = do_GET

    # --- helpers -------------------------------------------------------------------

    def read_body(self):
        length = int(self.headers.get("Content-Length") or 0)
        return self.rfile.read(length) if length > 0 else b""

    def answer(self, code, body=b"", content_type="text/plain", headers=()):
        self.send_response(code)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        for name, value in headers:
            self.send_header(name, value)
        self.end_headers()
        if self.command != "HEAD":
            self.wfile.write(body)

    def answer_json(self, value, code=200):
        self.answer(code, json.dumps(value).encode(), "application/json")

    def client_gone(self):
        readable, _, _ = select.select([self.connection], [], [], 0.1)
        if not readable:
            return False
        try:
            return self.connection.recv(1, socket.MSG_PEEK) == b""
        except OSError:
            return True

    # --- routes --------------------------------------------------------------------

    def dispatch(self):
        url = urllib.parse.urlsplit(self.path)
        query = urllib.parse.parse_qs(url.query, keep_blank_values=True)
        arg = lambda name, default="": query.get(name, [default])[0]
        path = url.path

        if path.startswith("/control/"):
            self.read_body()
            return self.control(path, arg)

        STATE.hit(path)
        body = self.read_body()

        if path.startswith("/status/"):
            code = int(path.split("/")[2])
            headers = [("Location", arg("location"))] if arg("location") else []
            return self.answer(code, arg("body", "status %d" % code).encode(), headers=headers)
        if path == "/echo":
            return self.answer_json({
                "method": self.command,
                "path": path,
                "query": url.query,
                "headers": [[name, value] for name, value in self.headers.items()],
                "body": base64.b64encode(body).decode(),
            })
        if path == "/echo-multipart":
            return self.echo_multipart(body)
        if path == "/hang":
            return self.hang()
        if path == "/trickle":
            return self.trickle(int(arg("chunks", "10")), int(arg("size", "100")),
                                int(arg("interval", "100")))
        if path == "/close-mid-body":
            self.send_response(200)
            self.send_header("Content-Length", "1000")
            self.end_headers()
            self.wfile.write(b"x" * 100)
            self.wfile.flush()
            self.close_connection = True
            self.connection.shutdown(socket.SHUT_RDWR)
            return
        if path == "/file":
            return self.file(int(arg("size", "1000")), arg("mode", "range"))
        if path == "/flaky":
            code = STATE.next_code(path)
            return self.answer(code, ("flaky %d" % code).encode())
        if path == "/notice":
            return self.notice(arg)
        if path == "/garbage-headers":
            return self.garbage_headers()
        if path == "/text":
            return self.answer(200, arg("body").encode(), arg("type", "text/plain"))
        return self.answer(404, b"no such route")

    def control(self, path, arg):
        if path == "/control/hits":
            return self.answer_json({"hits": STATE.count(arg("path"))})
        if path == "/control/reset":
            STATE.reset()
            return self.answer_json({"ok": True})
        if path == "/control/sequence":
            codes = [int(code) for code in arg("codes").split(",") if code]
            STATE.set_sequence(arg("path"), codes)
            return self.answer_json({"ok": True})
        return self.answer(404, b"no such control route")

    def echo_multipart(self, body):
        content_type = self.headers.get("Content-Type", "")
        message = email.parser.BytesParser(policy=email.policy.HTTP).parsebytes(
            b"Content-Type: " + content_type.encode() + b"\r\n\r\n" + body)
        parts = []
        if message.is_multipart():
            for part in message.iter_parts():
                parts.append({
                    "headers": [[name, str(value)] for name, value in part.items()],
                    "name": part.get_param("name", header="content-disposition"),
                    "filename": part.get_filename(),
                    "body": base64.b64encode(part.get_payload(decode=True) or b"").decode(),
                })
        self.answer_json({
            "content_type": content_type,
            "multipart": message.is_multipart(),
            "defects": [type(defect).__name__ for defect in message.defects],
            "parts": parts,
        })

    def hang(self):
        deadline = time.monotonic() + HANG_LIMIT_SECONDS
        while time.monotonic() < deadline and not self.client_gone():
            pass
        self.close_connection = True

    def trickle(self, chunks, size, interval):
        self.send_response(200)
        self.send_header("Content-Type", "application/octet-stream")
        self.send_header("Content-Length", str(chunks * size))
        self.end_headers()
        try:
            for _ in range(chunks):
                time.sleep(interval / 1000.0)
                self.wfile.write(b"t" * size)
                self.wfile.flush()
        except OSError:
            self.close_connection = True

    def file(self, size, mode):
        data = pattern(size)
        requested = self.headers.get("Range", "")
        start = None
        if requested.startswith("bytes=") and requested.endswith("-"):
            start = int(requested[len("bytes="):-1])
        if start is None or mode == "ignore-range":
            return self.answer(200, data, "application/octet-stream")
        if start >= size:
            return self.answer(416, b"", headers=[("Content-Range", "bytes */%d" % size)])
        range_name = "content-range" if mode == "lowercase" else "Content-Range"
        if mode == "wrong-start":
            start += 1
        value = "bytes %d-%d/%d" % (start, size - 1, size)
        if mode == "garbage-range":
            value = "bytes \x7fgarbage/"
        return self.answer(206, data[start:], "application/octet-stream",
                           headers=[(range_name, value)])

    def notice(self, arg):
        headers = []
        for name, key in (("X-Latest-Version", "build"), ("X-Latest-Version-Url", "url"),
                          ("x-latest-version-name", "name"),
                          ("X-Latest-Version-Requirements", "req")):
            if arg(key):
                headers.append((name, arg(key)))
        self.answer(int(arg("status", "200")), arg("body").encode(), "application/json",
                    headers=headers)

    def garbage_headers(self):
        body = b"garbage"
        raw = (b"HTTP/1.1 200 OK\r\n"
               b"Content-Length: " + str(len(body)).encode() + b"\r\n"
               b"X-Latest-Version: \xff\xfe\x80\r\n"
               b"X-Latest-Version-Url: \xc3\x28\x00\r\n"
               b"X-Garbage: \x01\x02\x1b[31m\r\n"
               b"\r\n" + body)
        self.wfile.write(raw)
        self.close_connection = True


def main():
    server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    print(server.server_address[1], flush=True)
    thread = threading.Thread(target=server.serve_forever, daemon=True)
    thread.start()
    # Ends with the test: the test holds our stdin open for as long as it runs.
    sys.stdin.read()
    server.shutdown()


if __name__ == "__main__":
    main()
