"""The control interface: injected faults, the request record, users, reset."""

import http.client
import json
import os
import tempfile
import threading
import time
import unittest

from support import Client, ServerTestCase, pooled_key, send
from vorlane_server import crypto
from vorlane_server.user_keys import UserKeys


class FaultTest(ServerTestCase):
    def setUp(self):
        super().setUp()
        self.a = self.client()

    def ff(self):
        return self.a.call("GET", "/api/ff")

    def test_status_for_the_next_n_requests_of_a_path(self):
        self.server.fault(path="/api/ff", kind="status", status=503, count=2)
        self.server.fault(path="/api/block", kind="forbidden")
        self.assertApiError(self.ff(), 503)
        self.assertApiError(self.ff(), 503)
        self.assertEqual(self.ff().status, 200)
        self.assertApiError(self.a.call("GET", "/api/block", {"from": 0, "limit": 1}), 403)
        self.assertEqual(self.server.control("GET", "/faults")["faults"], [])
        self.assertEqual([e["fault"] for e in self.server.requests(path="/api/ff")], ["status", "status", ""])

    def test_method_and_prefix_matching(self):
        self.server.fault(path="/api/v3/*", method="PATCH", kind="status", status=500, count=-1)
        me = self.a.call("GET", "/api/v3/users/me")
        self.assertEqual(me.status, 200)
        for _ in range(3):
            self.assertApiError(self.a.call("PATCH", "/api/v3/users/me", {"name": "x"},
                                            content_type="application/json"), 500)
        self.server.control("DELETE", "/faults")
        self.assertEqual(self.a.call("PATCH", "/api/v3/users/me", {"name": "x"},
                                     content_type="application/json").status, 200)

    def test_replacing_answers(self):
        cases = [
            ({"kind": "nonjson"}, 200, lambda r: self.assertIsNone(r.doc)),
            ({"kind": "raw", "status": 502, "body": "<h1>bad gateway</h1>", "content_type": "text/html"},
             502, lambda r: self.assertEqual(r.body, b"<h1>bad gateway</h1>")),
            ({"kind": "error", "error_code": 104, "error_message": "limit"}, 200,
             lambda r: self.assertEqual((r.error_code, r.result["errorMessage"]), (104, "limit"))),
            ({"kind": "no_result"}, 200, lambda r: self.assertEqual(r.doc, {"request": "/api/ff"})),
        ]
        for spec, status, check in cases:
            with self.subTest(spec["kind"]):
                self.server.fault(path="/api/ff", **spec)
                reply = self.ff()
                self.assertEqual(reply.status, status)
                check(reply)

    def test_broken_encrypted_results(self):
        for kind in ("truncate", "bad_mac", "corrupt_result"):
            with self.subTest(kind):
                self.server.fault(path="/api/ff", kind=kind)
                reply = self.ff()
                self.assertEqual(reply.status, 200)
                self.assertEqual(reply.error_code, 0)
                self.assertIsNone(reply.decrypted)
        reply = self.ff()
        self.assertEqual(reply.decrypted, {})

    def test_truncate_to_a_size(self):
        self.server.fault(path="/api/ff", kind="truncate", size=16)
        block = crypto.unb64_std(self.ff().result["encryptedResult"])
        self.assertEqual(len(block), 16)

    def test_dropped_connection(self):
        self.server.fault(path="/api/ff", kind="drop")
        with self.assertRaises((http.client.RemoteDisconnected, ConnectionError)):
            self.ff()
        self.assertEqual(self.ff().status, 200)
        self.assertEqual(self.server.requests(path="/api/ff")[0]["fault"], "drop")

    def test_delay_holds_the_answer(self):
        self.server.fault(path="/api/ff", kind="delay", delay_ms=1500)
        started = time.monotonic()
        self.assertEqual(self.ff().status, 200)
        self.assertGreaterEqual(time.monotonic() - started, 1.4)

    def test_delay_does_not_block_other_requests(self):
        self.server.fault(path="/api/ff", kind="delay", delay_ms=8000)
        slow = threading.Thread(target=self.ff)
        slow.start()
        self.server.requests(path="/api/ff", min_count=1, arrived=True)
        self.assertEqual(self.a.call("GET", "/api/v3/users/me").status, 200)
        self.assertTrue(slow.is_alive(), "the delayed answer came first")
        slow.join()

    def held_ff(self):
        """An /api/ff call held by a "hold" rule, running in a thread, once it has arrived."""
        self.server.fault(path="/api/ff", kind="hold")
        replies = []
        held = threading.Thread(target=lambda: replies.append(self.ff()))
        held.start()
        self.server.requests(path="/api/ff", min_count=1, arrived=True)
        return held, replies

    def test_hold_keeps_the_call_until_released(self):
        held, replies = self.held_ff()
        self.assertEqual(self.a.call("GET", "/api/v3/users/me").status, 200)
        held.join(1.0)
        self.assertTrue(held.is_alive(), "the held call was answered before its release")
        self.assertEqual(self.server.requests(path="/api/ff")[0]["status"], None)
        self.server.control("POST", "/faults/release")
        held.join()
        self.assertEqual(replies[0].status, 200)
        self.assertEqual(replies[0].decrypted, {})
        # The rule was used up: the next call is not held.
        self.assertEqual(self.ff().status, 200)

    def test_clearing_the_rules_releases_held_calls(self):
        held, replies = self.held_ff()
        self.server.control("DELETE", "/faults")
        held.join()
        self.assertEqual(replies[0].status, 200)

    def test_huge_body(self):
        self.server.fault(path="/api/ff", kind="huge", size=8 * 1024 * 1024)
        reply = self.ff()
        self.assertEqual(len(reply.body), 8 * 1024 * 1024)
        self.assertIsNone(reply.doc)

    def test_percent_hits_about_that_share(self):
        def statuses():
            self.server.control("DELETE", "/faults")
            self.server.fault(path="/api/ff", kind="status", status=502, count=-1, percent=25)
            return [self.ff().status for _ in range(80)]
        first = statuses()
        self.assertTrue(8 <= first.count(502) <= 32, first.count(502))
        self.assertEqual(set(first), {200, 502})
        # Each rule draws from a generator of its own id.
        self.assertNotEqual(first, statuses())

    def test_bad_fault_specs(self):
        for spec in ({"kind": "explode"}, {"kind": "status", "status": "500"}, {"kind": "drop", "when": 1},
                     {"kind": "status", "count": True}, {"kind": "drop", "percent": 101}):
            with self.subTest(spec=spec):
                reply = send(self.server.port, "POST", "/__control/faults", json.dumps(spec).encode())
                self.assertEqual(reply.status, 400)
                self.assertIn("error", reply.doc)


class RecordTest(ServerTestCase):
    def test_wait_for_a_request(self):
        a = self.client()
        threading.Timer(0.5, lambda: a.call("GET", "/api/ff")).start()
        entries = self.server.requests(path="/api/ff", min_count=1, timeout_ms=20000)
        self.assertEqual(len(entries), 1)
        self.assertEqual(entries[0]["status"], 200)
        since = entries[0]["seq"]
        self.assertEqual(self.server.requests(path="/api/ff", since=since), [])
        self.assertEqual(self.server.requests(path="/api/ff", min_count=5, timeout_ms=200)[0]["seq"], since)

    def test_login_body_is_recorded_in_the_clear(self):
        a = self.client()
        entry = self.server.requests(path="/api/v3/auth")[0]
        self.assertEqual(entry["decrypted"], {"certificate": a.certificate})
        self.assertEqual(entry["carriage"], "json")
        self.assertEqual(entry["headers"]["X-Vorlane-Session"], a.user_id)
        self.server.control("DELETE", "/requests")
        self.assertEqual(self.server.requests(), [])


class UsersTest(ServerTestCase):
    def test_created_user_can_log_in_with_the_returned_key(self):
        made = self.server.control("POST", "/users", {"name": "Bob", "position": "QA"})
        key = crypto.load_private_der(crypto.unb64_url(made["private_key"]))
        self.assertEqual(crypto.pk_hash(crypto.public_der(key)), made["pk_hash"])
        self.assertEqual(crypto.normalise_hash(made["pk_hash_standard"]), made["pk_hash"])
        bob = Client(self.server, key)
        self.assertEqual(bob.user_id, made["user_id"])
        bob.login()
        self.assertEqual(bob.ok("GET", "/api/v3/users/me")["profile"]["name"], "Bob")

    def test_users_get_pairs_of_their_own_after_the_file_too(self):
        with open(os.path.join(os.path.dirname(crypto.__file__), "user_keys.txt")) as f:
            lines = [line for line in f if not line.startswith("#")][:2]
        with tempfile.NamedTemporaryFile("w", suffix=".txt", delete=False) as short:
            short.write("# two pairs\n" + "".join(lines))
        self.addCleanup(os.unlink, short.name)
        keys = UserKeys(short.name)
        pairs = [keys.next_pair() for _ in range(3)]
        self.assertEqual(len({public for _, public in pairs}), 3)
        for private, public in pairs:
            key = crypto.load_private_der(private)
            self.assertEqual(crypto.public_der(key), public)
            self.assertEqual(crypto.private_der(key), private)

    def test_user_from_a_public_key(self):
        key = pooled_key()
        made = self.server.control("POST", "/users", {"public_key": crypto.b64_std(crypto.public_der(key))})
        self.assertNotIn("private_key", made)
        a = self.client()
        got = a.ok("GET", "/api/pubkey", {"contacts": [made["pk_hash"]]})["pubkeys"]
        self.assertEqual(got, [{"hash": made["pk_hash"], "pubkey": crypto.b64_url(crypto.public_der(key))}])
        for bad in ({"public_key": "AAAA"}, {"nickname": "x"}, {"name": 5}):
            with self.subTest(bad=bad):
                reply = send(self.server.port, "POST", "/__control/users",
                             json.dumps(bad).encode())
                self.assertEqual(reply.status, 400)

    def test_reset_forgets_everything(self):
        a = self.client()
        self.server.fault(path="/api/ff", kind="drop", count=-1)
        self.server.control("POST", "/reset")
        self.assertEqual(self.server.control("GET", "/users")["users"], [])
        self.assertApiError(a.call("GET", "/api/v3/users/me"), 401)
        self.assertEqual(self.server.control("GET", "/faults")["faults"], [])

    def test_config(self):
        self.server.control("POST", "/config", {"session_key_length": 48})
        a = self.client()
        self.assertEqual(len(a.session_key), 48)
        self.assertEqual(a.call("GET", "/api/ff").decrypted, {})
        for bad in ({"page_size": "3"}, {"page_size": 0}, {"nothing": 1}):
            reply = send(self.server.port, "POST", "/__control/config", json.dumps(bad).encode())
            self.assertEqual(reply.status, 400)


if __name__ == "__main__":
    unittest.main()
