"""Bad input of every kind ends in a 4xx JSON answer, never in a server fault."""

import json
import os
import random
import unittest

from support import ServerTestCase, send
from vorlane_server import crypto, routes

ROUTES = [(r.method, r.path.replace("{user_id}", "00000000-0000-5000-8000-000000000000")
           .replace("{file_uuid}", "0" * 36), r) for r in routes.ROUTES]
CONTENT_TYPES = ["", "application/json", "application/x-www-form-urlencoded", "text/plain",
                 "multipart/form-data; boundary=xyz", "multipart/form-data"]


class BadInputTest(ServerTestCase):
    def setUp(self):
        super().setUp()
        self.a = self.client()
        self.rng = random.Random(1234)

    def assertClean(self, reply, allowed=(400, 401, 404, 405)):
        self.assertIn(reply.status, allowed + (200,), reply)
        if reply.status != 200 or reply.doc is not None:
            self.assertIsNotNone(reply.doc, reply)
            self.assertIsInstance(reply.result.get("errorCode"), int, reply)
        self.assertTrue(self.server.alive())

    def test_random_bodies_on_every_route(self):
        for method, path, _ in ROUTES:
            for content_type in CONTENT_TYPES:
                body = bytes(self.rng.getrandbits(8) for _ in range(self.rng.randint(0, 300)))
                with self.subTest(method=method, path=path, content_type=content_type):
                    headers = {"X-Vorlane-Session": self.a.user_id}
                    if content_type:
                        headers["Content-Type"] = content_type
                    reply = send(self.server.port, method, path + "?UDID=%00&request=%ff", body, headers)
                    self.assertClean(reply)
                    self.assertNotEqual(reply.status, 200)

    def test_wrongly_typed_values_for_every_key(self):
        for method, path, route in ROUTES:
            if not route.auth:
                continue
            content_type = "application/json" if route.carriage == "json" else ""
            upload = b"x" if route.carriage == "multipart" else None
            for value in (None, {"k": [1]}, [None], -1, 1.5, "", "x" * 5000):
                params = {key: value for key in route.keys}
                with self.subTest(method=method, path=path, value=str(value)[:20]):
                    reply = self.a.call(method, path, params, content_type=content_type, upload=upload)
                    self.assertClean(reply)

    def test_deeply_nested_and_odd_json(self):
        nested = "[" * 100000 + "]" * 100000
        for text in (nested, '{"pepper":"%s","a":%s}' % ("!" * 60, nested), "\ufeff{}", "1e999999",
                     '{"pepper":"%s","from":1e400,"limit":1}' % ("!" * 60)):
            with self.subTest(text=text[:30]):
                request_text = crypto.b64_url(crypto.session_encrypt(self.a.session_key, text.encode()))
                self.assertClean(self.a.call("GET", "/api/block", request_text=request_text))
        for body in (nested.encode(), b'{"certificate":' + nested.encode() + b"}"):
            reply = send(self.server.port, "POST", "/api/v3/auth", body, {"Content-Type": "application/json"})
            self.assertClean(reply)

    def test_garbage_envelope_values(self):
        for text in ("", "====", "-" * 7, "A" * 4096, crypto.b64_url(os.urandom(80)),
                     crypto.b64_url(os.urandom(17)), "\u00e9\u00e9\u00e9\u00e9"):
            with self.subTest(text=text[:20]):
                self.assertClean(self.a.call("GET", "/api/ff", request_text=text))
                self.assertClean(self.a.call("POST", "/api/block", request_text=text))
                self.assertClean(self.a.call("POST", "/api/v3/contacts", request_text=text,
                                             content_type="application/json"))

    def test_control_interface_survives_bad_input(self):
        for path in ("/__control/faults", "/__control/users", "/__control/config", "/__control/push",
                     "/__control/messages"):
            for body in (b"{", b"[]", b'{"kind": null}', json.dumps({"to": "x", "event": 1}).encode()):
                with self.subTest(path=path, body=body):
                    reply = send(self.server.port, "POST", path, body)
                    self.assertEqual(reply.status, 400, reply)
        self.assertEqual(send(self.server.port, "GET", "/__control/outbox/nohash").status, 400)
        self.assertEqual(send(self.server.port, "GET", "/__control/nothing").doc, {"error": "Not Found"})
        self.assertEqual(send(self.server.port, "GET", "/__control/requests?since=x").status, 400)

    def test_server_still_works_afterwards(self):
        send(self.server.port, "POST", "/api/message", os.urandom(5000), {"Content-Type": "multipart/form-data"})
        b = self.client()
        self.a.ok("POST", "/api/message", {"message": crypto.b64_url(b"still"), "hash": b.pk_hash})
        self.assertEqual(len(b.ok("GET", "/api/message", {"lastid": "0"})["messages"]), 1)


if __name__ == "__main__":
    unittest.main()
