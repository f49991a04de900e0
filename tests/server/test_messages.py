"""Messages and service messages between clients, fetched by last id."""

import unittest

from support import ServerTestCase, pooled_key
from vorlane_server import crypto


def b64(data):
    return crypto.b64_url(data)


class MessagesTest(ServerTestCase):
    def setUp(self):
        super().setUp()
        # Fetches below read an empty inbox as a page without items; the error answer has its own test.
        self.server.control("POST", "/config", {"nothing_newer": "empty"})
        self.a = self.client()
        self.b = self.client()

    def fetch(self, client, last_id="0", kind="message"):
        return client.ok("GET", "/api/" + kind, {"lastid": last_id})

    def test_a_sends_b_fetches_by_last_id(self):
        envelope = crypto.rsa_seal(crypto.load_public_der(self.b.public_der), b"hello B")
        own = crypto.rsa_seal(crypto.load_public_der(self.a.public_der), b"hello B")
        self.a.ok("POST", "/api/message", {"message": b64(envelope), "sender_content": b64(own),
                                           "hash": self.b.pk_hash, "deduplication_id": "1700000000001"})
        got = self.fetch(self.b)
        self.assertEqual(len(got["messages"]), 1)
        item = got["messages"][0]
        self.assertEqual(item["from"], self.a.pk_hash)
        self.assertIs(item["outgoing"], False)
        self.assertNotIn("groupudid", item)
        self.assertEqual(crypto.rsa_open(self.b.key, crypto.unb64_std(item["message"])), b"hello B")
        self.assertEqual(got["last_id"], item["id"])
        # Nothing newer: the same last id with no items, or an error code (the default).
        self.assertEqual(self.fetch(self.b, got["last_id"]), {"last_id": got["last_id"], "messages": []})
        self.server.control("POST", "/config", {"nothing_newer": "error"})
        reply = self.b.call("GET", "/api/message", {"lastid": got["last_id"]})
        self.assertEqual((reply.status, reply.error_code), (200, 404))
        # The sender's other devices get the own copy, marked outgoing, "from" naming the receiver.
        mine = self.fetch(self.a)["messages"]
        self.assertEqual(len(mine), 1)
        self.assertEqual(mine[0]["from"], self.b.pk_hash)
        self.assertIs(mine[0]["outgoing"], True)
        self.assertEqual(crypto.rsa_open(self.a.key, crypto.unb64_std(mine[0]["message"])), b"hello B")

    def test_ids_grow_in_text_order_and_pages_end(self):
        self.server.control("POST", "/config", {"page_size": 3})
        for n in range(7):
            self.a.ok("POST", "/api/message", {"message": b64(b"m%d" % n), "hash": self.b.pk_hash})
        seen, last = [], "0"
        while True:
            got = self.fetch(self.b, last)
            if got["last_id"] <= last:
                break
            self.assertLessEqual(len(got["messages"]), 3)
            seen += [crypto.unb64_std(m["message"]) for m in got["messages"]]
            last = got["last_id"]
        self.assertEqual(seen, [b"m%d" % n for n in range(7)])
        self.assertEqual(self.fetch(self.b, "")["messages"][0]["message"], crypto.b64_std(b"m0"))

    def test_hash_in_standard_form_reaches_the_same_user(self):
        self.a.ok("POST", "/api/message", {"message": b64(b"x"), "hash": self.b.pk_hash_standard})
        self.assertEqual(len(self.fetch(self.b)["messages"]), 1)

    def test_deduplication_id_stores_a_retried_post_once(self):
        params = {"message": b64(b"once"), "hash": self.b.pk_hash, "deduplication_id": "42"}
        self.a.ok("POST", "/api/message", params)
        self.a.ok("POST", "/api/message", params)
        self.a.ok("POST", "/api/signalmessage", params)
        self.assertEqual(len(self.fetch(self.b)["messages"]), 1)
        self.assertEqual(len(self.fetch(self.b, kind="signalmessage")["messages"]), 1)

    def test_kinds_are_kept_apart_and_announced(self):
        self.a.ok("POST", "/api/signalmessage", {"message": b64(b"receipt"), "hash": self.b.pk_hash})
        self.assertEqual(self.fetch(self.b)["messages"], [])
        signals = self.fetch(self.b, kind="signalmessage")["messages"]
        self.assertEqual([m["type"] for m in signals], ["signalmessage"])
        events = self.server.control("GET", "/outbox/" + self.b.pk_hash)["events"]
        self.assertEqual(events, [{"why": "signalmessage"}])

    def test_group_messages_reach_every_member(self):
        c = self.client()
        group_key = pooled_key()
        group = self.a.ok("POST", "/api/group", {
            "name": "G", "public": b64(crypto.public_der(group_key)), "issupport": False,
            "self_invitation": "", "contacts": [{"hash": h, "invitation": "inv", "message": ""}
                                                for h in (self.b.pk_hash, c.pk_hash)]})["groupudid"]
        self.assertTrue(group.startswith("{") and group.endswith("}"))
        body = crypto.rsa_seal(group_key.public_key(), b"to the group")
        self.b.ok("POST", "/api/message", {"message": b64(body), "groupudid": group})
        for member, outgoing in ((self.a, False), (c, False), (self.b, True)):
            items = self.fetch(member)["messages"]
            self.assertEqual(len(items), 1, member.pk_hash)
            self.assertEqual(items[0]["groupudid"], group)
            self.assertEqual(items[0]["from"], self.b.pk_hash)
            self.assertIs(items[0]["outgoing"], outgoing)
            self.assertEqual(crypto.rsa_open(group_key, crypto.unb64_std(items[0]["message"])),
                             b"to the group")
        outsider = self.client()
        self.assertEqual(outsider.call("POST", "/api/message", {"message": b64(b"x"), "groupudid": group})
                         .error_code, 403)

    def test_refused_posts(self):
        stranger = crypto.pk_hash(crypto.public_der(pooled_key()))
        cases = [
            ("unknown receiver", {"message": b64(b"x"), "hash": stranger}, 200, 404),
            ("unknown group", {"message": b64(b"x"), "groupudid": "{nope}"}, 200, 404),
            ("empty message", {"message": "", "hash": self.b.pk_hash}, 200, 400),
            ("both receivers", {"message": b64(b"x"), "hash": self.b.pk_hash, "groupudid": "{g}"}, 400, 400),
            ("no receiver", {"message": b64(b"x")}, 400, 400),
            ("standard Base64 body", {"message": "++//", "hash": self.b.pk_hash}, 400, 400),
            ("empty sender content", {"message": b64(b"x"), "sender_content": "", "hash": self.b.pk_hash},
             400, 400),
            ("empty deduplication id", {"message": b64(b"x"), "deduplication_id": "", "hash": self.b.pk_hash},
             400, 400),
        ]
        for name, params, status, code in cases:
            with self.subTest(name):
                self.assertApiError(self.a.call("POST", "/api/message", params), status, code)
        self.assertEqual(self.fetch(self.b)["messages"], [])

    def test_injected_item_is_fetched(self):
        self.server.control("POST", "/messages", {"to": self.b.pk_hash, "from": self.a.pk_hash,
                                                  "message": crypto.b64_std(b"\xff\xfe")})
        item = self.fetch(self.b)["messages"][0]
        self.assertEqual(crypto.unb64_std(item["message"]), b"\xff\xfe")


if __name__ == "__main__":
    unittest.main()
