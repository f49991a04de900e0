"""The request envelope: carriage, decryption, pepper, and what the record shows."""

import json
import unittest
import urllib.parse

from support import ServerTestCase, send
from vorlane_server import crypto


class CarriageTest(ServerTestCase):
    def setUp(self):
        super().setUp()
        self.a = self.client()
        self.b = self.client()

    def last_request(self):
        return self.server.requests()[-1]

    def test_each_carriage_is_recorded_with_its_decrypted_keys(self):
        cases = [
            ("GET", "/api/block", {"from": 0, "limit": 100}, "", "query"),
            ("POST", "/api/block", {"block": [], "unblock": [], "unblockAll": False}, "", "form"),
            ("PUT", "/api/group", {"groupudid": "{x}", "name": "n"}, "", "form"),
            ("DELETE", "/api/sync", {"sync_id": "s"}, "", "query"),
            ("POST", "/api/v3/contacts", {"contacts": [self.b.pk_hash]}, "application/json", "json"),
            ("PATCH", "/api/v3/users/me", {"name": "Ann"}, "application/json", "json"),
        ]
        for method, path, params, content_type, carriage in cases:
            with self.subTest(method=method, path=path):
                self.a.call(method, path, params, content_type=content_type)
                entry = self.last_request()
                self.assertEqual((entry["method"], entry["path"], entry["carriage"]),
                                 (method, path, carriage))
                self.assertEqual(entry["decrypted"], params)
                self.assertEqual(entry["udid"], self.a.udid)
                self.assertEqual(entry["pk_hash"], self.a.pk_hash)
                self.assertEqual(entry["headers"]["X-Vorlane-Session"], self.a.user_id)
                self.assertIsNone(crypto.check_pepper(entry["pepper"]))
                self.assertEqual(entry["query_order"],
                                 ["UDID", "request"] if carriage == "query" else [])

    def test_wrong_carriage_is_refused(self):
        cases = [
            ("POST", "/api/block", "application/json"),        # expects form
            ("POST", "/api/v3/contacts", ""),                  # expects json
            ("PATCH", "/api/v3/users/me", "text/plain"),       # expects json
        ]
        params = {"block": [], "unblock": [], "unblockAll": False}
        for method, path, content_type in cases:
            with self.subTest(path=path, content_type=content_type):
                reply = self.a.call(method, path, params, content_type=content_type)
                self.assertApiError(reply, 400)
                self.assertIn("carriage", reply.result["errorMessage"])

    def test_form_with_another_content_type_is_still_form(self):
        self.a.ok("POST", "/api/block", {"block": [], "unblock": [], "unblockAll": True},
                  content_type="text/plain; charset=utf-8")
        self.assertEqual(self.last_request()["carriage"], "form")

    def test_envelope_shape_is_checked(self):
        text = self.a.request_text({"from": 0, "limit": 1})
        udid = self.a.udid
        headers = {"X-Vorlane-Session": self.a.user_id}
        cases = [
            ("request before UDID", "GET", "/api/block?" + urllib.parse.urlencode(
                [("request", text), ("UDID", udid)]), None, {}),
            ("extra query item", "GET", "/api/block?" + urllib.parse.urlencode(
                [("UDID", udid), ("request", text), ("x", "1")]), None, {}),
            ("json envelope with a number", "POST", "/api/block",
             json.dumps({"UDID": udid, "request": 5}).encode(), {"Content-Type": "application/json"}),
            ("json envelope not an object", "POST", "/api/block", b"[1]",
             {"Content-Type": "application/json"}),
            ("broken json", "POST", "/api/block", b"{", {"Content-Type": "application/json"}),
            ("form without request", "POST", "/api/block",
             urllib.parse.urlencode([("UDID", udid)]).encode(), {}),
        ]
        for name, method, target, body, extra in cases:
            with self.subTest(name):
                reply = send(self.server.port, method, target, body, dict(headers, **extra))
                self.assertApiError(reply, 400)

    def test_unknown_session_and_wrong_header_are_401(self):
        self.assertApiError(self.a.call("GET", "/api/ff", udid="0" * 32), 401)
        self.assertApiError(self.a.call("GET", "/api/ff", headers={"X-Vorlane-Session": self.b.user_id}), 401)
        self.assertApiError(self.a.call("POST", "/api/block", None, request_text="", udid=""), 401)
        reply = send(self.server.port, "POST", "/api/block", b"", {"X-Vorlane-Session": self.a.user_id})
        self.assertApiError(reply, 401)

    def test_undecryptable_requests_are_400(self):
        key = self.a.session_key
        while True:  # a block whose standard Base64 differs from its URL-safe form
            good = crypto.session_encrypt(key, json.dumps({"pepper": crypto.make_pepper()}).encode())
            if set("+/") & set(crypto.b64_std(good)):
                break
        def block(plain, k=key):
            return crypto.b64_url(crypto.session_encrypt(k, plain))
        cases = {
            "standard alphabet": crypto.b64_std(good),
            "padding dropped": crypto.b64_url(good + b"\x00").rstrip("="),
            "truncated block": crypto.b64_url(good[:-16]),
            "another session's key": block(b'{"pepper":"' + b"!" * 60 + b'"}', self.b.session_key),
            "wrong mac": crypto.b64_url(crypto.session_encrypt(key, b"{}", mac=bytes(32))),
            "not json": block(b"not json"),
            "json array": block(b"[]"),
            "no pepper": block(b"{}"),
            "short pepper": block(json.dumps({"pepper": "!" * 49}).encode()),
            "pepper with a space": block(json.dumps({"pepper": " " * 60}).encode()),
            "not compact": block(('{"pepper": "%s"}' % ("!" * 60)).encode()),
        }
        for name, text in cases.items():
            with self.subTest(name):
                reply = self.a.call("GET", "/api/ff", request_text=text)
                self.assertApiError(reply, 400)
                self.assertTrue(self.last_request()["error"])

    def test_parameters_are_checked(self):
        cases = [
            ("extra key", "GET", "/api/block", {"from": 0, "limit": 1, "to": 2}),
            ("missing key", "GET", "/api/block", {"from": 0}),
            ("number as text", "GET", "/api/block", {"from": "0", "limit": 100}),
            ("bool as number", "POST", "/api/block", {"block": [], "unblock": [], "unblockAll": 0}),
            ("hash that is not one", "POST", "/api/block", {"block": ["abc"], "unblock": [],
                                                            "unblockAll": False}),
            ("lastid as number", "GET", "/api/message", {"lastid": 0}),
        ]
        for name, method, path, params in cases:
            with self.subTest(name):
                self.assertApiError(self.a.call(method, path, params), 400)

    def test_answers_carry_request_and_standard_base64_result(self):
        reply = self.a.call("GET", "/api/ff")
        self.assertEqual(reply.doc["request"], "/api/ff")
        self.assertEqual(reply.result["errorCode"], 0)
        self.assertEqual(reply.result["errorMessage"], "")
        crypto.unb64_std(reply.result["encryptedResult"])
        self.assertEqual(reply.decrypted, {})

    def test_unknown_paths_and_methods_answer_json(self):
        self.assertApiError(self.a.call("GET", "/api/nothing"), 404)
        self.assertApiError(self.a.call("PATCH", "/api/block", {}), 405)


if __name__ == "__main__":
    unittest.main()
