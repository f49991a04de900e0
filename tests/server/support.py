"""Test helpers: the server as a child process and a small client of the API.

The client builds requests the way the desktop client does: the login with
the certificate and the session header, then every call in the encrypted
envelope in the carriage its method and content type call for.
"""

import http.client
import json
import os
import subprocess
import tempfile
import unittest
import urllib.parse
import uuid

from vorlane_server import crypto, der

HERE = os.path.dirname(os.path.abspath(__file__))
PYTHON = "/usr/bin/python3"
START_TIMEOUT = 60
REQUEST_TIMEOUT = 60


class Reply:
    def __init__(self, status, headers, body):
        self.status = status
        self.headers = headers
        self.body = body
        self.doc = None
        self.decrypted = None
        try:
            doc = json.loads(body.decode("utf-8"))
        except (UnicodeDecodeError, ValueError):
            doc = None
        # A ranged download of random bytes can happen to read as a JSON number.
        self.doc = doc if isinstance(doc, dict) else None

    @property
    def result(self):
        return (self.doc or {}).get("result", {})

    @property
    def error_code(self):
        return self.result.get("errorCode", 0)

    def header(self, name):
        return self.headers.get(name.lower())

    def __repr__(self):
        return "Reply(%d, %r)" % (self.status, self.body[:300])


def send(port, method, path, body=None, headers=None, timeout=REQUEST_TIMEOUT):
    """One request on a fresh connection; returns a Reply."""
    conn = http.client.HTTPConnection("127.0.0.1", port, timeout=timeout)
    try:
        conn.request(method, path, body=body, headers=headers or {})
        resp = conn.getresponse()
        data = resp.read()
        return Reply(resp.status, {k.lower(): v for k, v in resp.getheaders()}, data)
    finally:
        conn.close()


class ServerProcess:
    """run_server.py as a child; stops when its standard input is closed."""

    def __init__(self, *args):
        self.stderr = tempfile.TemporaryFile()
        self.proc = subprocess.Popen([PYTHON, "-B", os.path.join(HERE, "run_server.py"), *args],
                                     stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     stderr=self.stderr)
        line = self.proc.stdout.readline()
        if not line:
            self.proc.wait()
            raise RuntimeError("server did not start: " + self.errors())
        self.port = json.loads(line)["port"]

    def errors(self):
        """What the server wrote to standard error so far."""
        self.stderr.seek(0)
        return self.stderr.read().decode(errors="replace")

    def stop(self):
        if self.proc.poll() is None:
            self.proc.stdin.close()
            try:
                self.proc.wait(timeout=START_TIMEOUT)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        self.proc.stdout.close()

    def alive(self):
        return self.proc.poll() is None

    def control(self, method, path, value=None):
        body = None if value is None else json.dumps(value).encode()
        reply = send(self.port, method, "/__control" + path, body,
                     {"Content-Type": "application/json"} if body else {})
        if reply.status != 200:
            raise AssertionError("control %s %s: %r" % (method, path, reply))
        return reply.doc

    def fault(self, **spec):
        return self.control("POST", "/faults", spec)

    def requests(self, path="", method="", since=0, min_count=0, timeout_ms=20000, arrived=False):
        query = urllib.parse.urlencode({"path": path, "method": method, "since": since,
                                        "min_count": min_count, "timeout_ms": timeout_ms,
                                        "arrived": int(arrived)})
        return self.control("GET", "/requests?" + query)["requests"]


# Making a 2048-bit key pair takes a third of a second: the keys are made once per test process and
# handed out again in every test, as the server forgets every account between tests.
_keys = []
_keys_given = 0


def pooled_key():
    """A key pair no other client holds since the server's last reset."""
    global _keys_given
    if _keys_given == len(_keys):
        _keys.append(crypto.generate_key())
    _keys_given += 1
    return _keys[_keys_given - 1]


def keys_reusable():
    """The server has forgotten every account: the pooled keys may be handed out again."""
    global _keys_given
    _keys_given = 0


class Client:
    """One device: a key pair, its certificate and, after login, a session."""

    def __init__(self, server, private_key=None, namespace=crypto.DEFAULT_USER_NAMESPACE):
        self.server = server
        self.key = private_key or pooled_key()
        self.public_der = crypto.public_der(self.key)
        self.pk_hash = crypto.pk_hash(self.public_der)
        self.pk_hash_standard = crypto.b64_std(crypto.pk_hash_bytes(self.public_der))
        self.user_id = crypto.user_id(self.pk_hash, namespace)
        self.certificate = crypto.b64_url(der.build_certificate(self.key))
        self.udid = ""
        self.session_key = b""

    def login_reply(self, headers=None):
        body = json.dumps({"certificate": self.certificate}, separators=(",", ":")).encode()
        sent = {"Content-Type": "application/json", "X-Vorlane-Session": self.user_id}
        sent.update(headers or {})
        return send(self.server.port, "POST", "/api/v3/auth", body, sent)

    def open_login(self, reply):
        """Installs the session of a login answer; returns the decrypted result."""
        r = reply.result
        self.session_key = crypto.open_parts(self.key, crypto.unb64_std(r["KeyAndIv"]),
                                             crypto.unb64_std(r["TempKey"]),
                                             crypto.unb64_std(r["TempIV"]))
        self.udid = r["UDID"]
        return json.loads(crypto.session_decrypt(self.session_key,
                                                 crypto.unb64_std(r["encryptedResult"])))

    def login(self):
        reply = self.login_reply()
        if reply.status != 200 or reply.error_code:
            raise AssertionError("login failed: %r" % reply)
        return self.open_login(reply)

    def request_text(self, params):
        plain = dict(params)
        plain.setdefault("pepper", crypto.make_pepper())
        data = json.dumps(plain, separators=(",", ":"), ensure_ascii=False).encode("utf-8")
        return crypto.b64_url(crypto.session_encrypt(self.session_key, data))

    def prepare(self, method, path, params=None, content_type="", upload=None, request_text=None,
                headers=None, udid=None):
        """(method, target, body, headers) of one call as the desktop client's envelope sends it."""
        text = request_text if request_text is not None else self.request_text(params or {})
        udid = self.udid if udid is None else udid
        sent = {"X-Vorlane-Session": self.user_id}
        sent.update(headers or {})
        body = None
        target = path
        if upload is not None:
            boundary = "boundary_.oOo._" + uuid.uuid4().hex
            pieces = []
            for disposition, data in (('form-data; name="container"; filename="container"', upload),
                                      ('form-data; name="UDID"', udid.encode("latin-1")),
                                      ('form-data; name="request"', text.encode("ascii"))):
                pieces.append(b"--" + boundary.encode() + b"\r\nContent-Disposition: "
                              + disposition.encode() + b"\r\n\r\n" + data + b"\r\n")
            body = b"".join(pieces) + b"--" + boundary.encode() + b"--\r\n"
            sent["Content-Type"] = 'multipart/form-data; boundary="%s"' % boundary
        elif method == "GET" or (method == "DELETE" and content_type != "application/json"):
            target = path + "?" + urllib.parse.urlencode([("UDID", udid), ("request", text)])
        elif content_type == "application/json":
            body = json.dumps({"UDID": udid, "request": text}, separators=(",", ":")).encode()
            sent["Content-Type"] = content_type
        else:
            body = urllib.parse.urlencode([("UDID", udid), ("request", text)]).encode()
            sent["Content-Type"] = content_type or "application/x-www-form-urlencoded"
        return method, target, body, sent

    def open_reply(self, reply):
        """Adds the decrypted result to an answer (None when there is none or it does not open)."""
        encrypted = reply.result.get("encryptedResult") if isinstance(reply.result, dict) else None
        if encrypted:
            try:
                reply.decrypted = json.loads(crypto.session_decrypt(self.session_key,
                                                                    crypto.unb64_std(encrypted)))
            except (crypto.CryptoError, ValueError):
                reply.decrypted = None
        return reply

    def call(self, method, path, params=None, **kwargs):
        """Sends one authenticated call; keyword arguments as for prepare()."""
        return self.open_reply(send(self.server.port, *self.prepare(method, path, params, **kwargs)))

    def ok(self, method, path, params=None, **kwargs):
        """A call that must succeed; returns its decrypted result."""
        reply = self.call(method, path, params, **kwargs)
        if reply.status != 200 or reply.error_code or reply.decrypted is None:
            raise AssertionError("%s %s failed: %r" % (method, path, reply))
        return reply.decrypted


class ServerTestCase(unittest.TestCase):
    """One server per test class; its state is reset before every test."""

    server = None

    @classmethod
    def setUpClass(cls):
        cls.server = ServerProcess()

    @classmethod
    def tearDownClass(cls):
        cls.server.stop()
        errors = cls.server.errors()
        cls.server.stderr.close()
        if "Traceback" in errors:
            raise AssertionError("the server hit a fault of its own:\n" + errors)

    def setUp(self):
        self.server.control("POST", "/reset")
        keys_reusable()

    def tearDown(self):
        self.assertTrue(self.server.alive(), "the server ended")

    def client(self, login=True, **profile):
        c = Client(self.server)
        if login:
            c.login()
        if profile:
            c.ok("PATCH", "/api/v3/users/me", profile, content_type="application/json")
        return c

    def assertApiError(self, reply, status, code=None):
        self.assertEqual(reply.status, status, reply)
        self.assertIsNotNone(reply.doc, "error answers are JSON: %r" % reply)
        self.assertIsInstance(reply.result.get("errorMessage"), str)
        self.assertTrue(reply.result.get("errorMessage"))
        self.assertEqual(reply.result.get("errorCode"), code if code is not None else status, reply)


def run_openssl(*args, data=b""):
    proc = subprocess.run(["openssl", *args], input=data, stdout=subprocess.PIPE,
                          stderr=subprocess.PIPE, timeout=REQUEST_TIMEOUT)
    if proc.returncode != 0:
        raise AssertionError("openssl %s: %s" % (" ".join(args), proc.stderr.decode(errors="replace")))
    return proc.stdout

