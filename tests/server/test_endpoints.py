"""The endpoint groups: blocks, flags, friends, keys, profiles, groups, calls, sync, reports."""

import base64
import json
import threading
import time
import unittest
import urllib.parse

from support import ServerTestCase, pooled_key
from vorlane_server import crypto
from vorlane_server.state import MEMBER_PERMISSIONS, OWNER_PERMISSIONS, parse_iso

JSON = {"content_type": "application/json"}


def b64(data):
    return crypto.b64_url(data)


class PeopleTest(ServerTestCase):
    def setUp(self):
        super().setUp()
        self.a = self.client(name="Ann")
        self.b = self.client(name="Bob")

    def outbox(self, client):
        return self.server.control("GET", "/outbox/%s?drain=1" % client.pk_hash)["events"]

    def test_block_list_pages_and_changes(self):
        others = [self.client() for _ in range(5)]
        hashes = [c.pk_hash for c in others]
        self.a.ok("POST", "/api/block", {"block": [c.pk_hash_standard for c in others], "unblock": [],
                                         "unblockAll": False})
        page = self.a.ok("GET", "/api/block", {"from": 0, "limit": 2})
        self.assertEqual(page, {"from": 0, "limit": 2, "records": hashes[:2]})
        self.assertEqual(self.a.ok("GET", "/api/block", {"from": 4, "limit": 2})["records"], hashes[4:])
        self.a.ok("POST", "/api/block", {"block": [], "unblock": [hashes[1]], "unblockAll": False})
        self.assertEqual(self.a.ok("GET", "/api/block", {"from": 0, "limit": 100})["records"],
                         [h for h in hashes if h != hashes[1]])
        self.assertIn({"why": "blocks_list_update"}, self.outbox(self.a))
        self.a.ok("POST", "/api/block", {"block": [hashes[0]], "unblock": [], "unblockAll": True})
        self.assertEqual(self.a.ok("GET", "/api/block", {"from": 0, "limit": 100})["records"], [hashes[0]])

    def test_blocked_sender_is_refused(self):
        self.b.ok("POST", "/api/block", {"block": [self.a.pk_hash], "unblock": [], "unblockAll": False})
        self.assertApiError(self.a.call("POST", "/api/message", {"message": b64(b"x"), "hash": self.b.pk_hash}),
                            403)
        self.b.ok("POST", "/api/message", {"message": b64(b"y"), "hash": self.a.pk_hash})
        self.b.ok("POST", "/api/block", {"block": [], "unblock": [self.a.pk_hash], "unblockAll": False})
        self.a.ok("POST", "/api/message", {"message": b64(b"x"), "hash": self.b.pk_hash})

    def test_stuck_paging_answers_the_first_page_again(self):
        others = [self.client() for _ in range(3)]
        self.a.ok("POST", "/api/block", {"block": [c.pk_hash for c in others], "unblock": [],
                                         "unblockAll": False})
        self.server.control("POST", "/config", {"stuck_paging": True})
        first = self.a.ok("GET", "/api/block", {"from": 0, "limit": 2})
        self.assertEqual(self.a.ok("GET", "/api/block", {"from": 2, "limit": 2}),
                         dict(first, **{"from": 2}))
        self.a.ok("POST", "/api/friend", {"fingerprint": self.b.pk_hash, "message": "m"})
        listing = {"from": "2999-01-01T00:00:00.000Z", "limit": 100,
                   "status": ["pending"], "direction": "any"}
        self.assertEqual(len(self.b.ok("GET", "/api/friend/list", listing)["records"]), 1)

    def test_forged_public_key(self):
        forged = b64(self.b.public_der)
        self.server.control("POST", "/config", {"forged_pubkeys": {self.a.pk_hash: forged}})
        got = self.b.ok("GET", "/api/pubkey", {"contacts": [self.a.pk_hash]})
        self.assertEqual(got["pubkeys"], [{"hash": self.a.pk_hash, "pubkey": forged}])

    def test_omitted_public_key(self):
        self.server.control("POST", "/config", {"omitted_pubkeys": [self.a.pk_hash]})
        got = self.b.ok("GET", "/api/pubkey", {"contacts": [self.a.pk_hash, self.b.pk_hash]})
        self.assertEqual(got["pubkeys"], [{"hash": self.b.pk_hash, "pubkey": b64(self.b.public_der)}])

    def test_feature_flags(self):
        flags = {"dashboard_layout_pc": json.dumps({"default": [{"id": "w"}]}),
                 "media_transcode_desktop": "{}", "other": 5}
        self.server.control("PUT", "/feature_flags", flags)
        self.assertEqual(self.a.ok("GET", "/api/ff"), flags)
        self.assertApiError(self.a.call("GET", "/api/ff", {"x": 1}), 400)

    def test_friend_request_flow(self):
        sent = self.a.ok("POST", "/api/friend", {"fingerprint": self.b.pk_hash, "message": "sealed-text"})
        self.assertEqual((sent["fingerprint_inviter"], sent["fingerprint_receiver"], sent["status"]),
                         (self.a.pk_hash, self.b.pk_hash, "pending"))
        self.assertEqual(sent["message"], "sealed-text")
        pushed = self.outbox(self.b)
        self.assertEqual(pushed[-1]["why"], "friend_request")
        listing = {"from": "1970-01-01T00:00:00.000Z", "limit": 100,
                   "status": ["pending", "accepted", "rejected", "removed"], "direction": "any"}
        records = self.b.ok("GET", "/api/friend/list", listing)["records"]
        self.assertEqual(len(records), 1)
        self.assertEqual(records[0]["name"], "Ann")
        # The time of the last record seen is an exclusive lower bound.
        self.assertEqual(self.b.ok("GET", "/api/friend/list", dict(listing, **{"from": records[0]["time_updated"]}))
                         ["records"], [])
        self.assertEqual(self.a.call("PUT", "/api/friend", {"fingerprint": self.b.pk_hash, "action": "accept"})
                         .error_code, 409)
        accepted = self.b.ok("PUT", "/api/friend", {"fingerprint": self.a.pk_hash, "action": "accept"})
        self.assertEqual(accepted["status"], "accepted")
        self.assertGreater(parse_iso(accepted["time_updated"]), parse_iso(sent["time_updated"]))
        self.assertEqual(self.outbox(self.a)[-1]["status"], "accepted")
        self.assertEqual(self.a.ok("GET", "/api/friend/list", dict(listing, direction="outgoing"))
                         ["records"][0]["status"], "accepted")
        self.assertEqual(self.a.ok("GET", "/api/friend/list", dict(listing, direction="incoming"))["records"], [])
        self.assertEqual(self.a.call("POST", "/api/friend", {"fingerprint": self.b.pk_hash, "message": "m"})
                         .error_code, 409)
        removed = self.a.ok("PUT", "/api/friend", {"fingerprint": self.b.pk_hash, "action": "remove"})
        self.assertEqual(removed["status"], "removed")
        self.assertEqual(self.b.ok("GET", "/api/friend/list", dict(listing, status=["pending"]))["records"], [])

    def test_friend_request_errors(self):
        c = self.client()
        cases = [
            ("PUT", {"fingerprint": c.pk_hash, "action": "accept"}, 200, 404),
            ("PUT", {"fingerprint": self.b.pk_hash, "action": "like"}, 200, 404),
            ("POST", {"fingerprint": self.a.pk_hash, "message": "me"}, 200, 409),
            ("POST", {"fingerprint": "nohash", "message": "m"}, 400, 400),
        ]
        for method, params, status, code in cases:
            with self.subTest(params=params):
                self.assertApiError(self.a.call(method, "/api/friend", params), status, code)
        for bad in ({"direction": "sideways"}, {"status": ["maybe"]}, {"from": "yesterday"}):
            params = {"from": "", "limit": 10, "status": ["pending"], "direction": "any"}
            params.update(bad)
            with self.subTest(bad=bad):
                self.assertApiError(self.a.call("GET", "/api/friend/list", params), 400)

    def test_public_keys(self):
        stranger = crypto.pk_hash(crypto.public_der(pooled_key()))
        got = self.a.ok("GET", "/api/pubkey", {"contacts": [self.b.pk_hash_standard, stranger, self.a.pk_hash]})
        self.assertEqual(got["pubkeys"], [
            {"hash": self.b.pk_hash, "pubkey": b64(self.b.public_der)},
            {"hash": stranger, "pubkey": ""},
            {"hash": self.a.pk_hash, "pubkey": b64(self.a.public_der)},
        ])
        # Each key served hashes to the hash it is filed under.
        for entry in got["pubkeys"]:
            if entry["pubkey"]:
                self.assertEqual(crypto.pk_hash(crypto.unb64_url(entry["pubkey"])), entry["hash"])
        self.assertEqual(self.a.ok("GET", "/api/pubkey", {"contacts": []}), {"pubkeys": []})

    def test_profiles(self):
        me = self.a.ok("GET", "/api/v3/users/me")["profile"]
        self.assertEqual(set(me), {"fingerprint", "name", "organisation", "position", "avatar", "public_key",
                                   "time_profile_update"})
        self.assertEqual(me["public_key"], b64(self.a.public_der))
        bob = self.a.ok("GET", "/api/v3/users/" + self.b.user_id)["profile"]
        self.assertEqual((bob["fingerprint"], bob["name"]), (self.b.pk_hash, "Bob"))
        self.assertEqual(self.a.ok("GET", "/api/v3/users/" + self.b.user_id.lower())["profile"]["name"], "Bob")
        self.assertEqual(self.a.call("GET", "/api/v3/users/" + "0" * 8 + "-0000-5000-8000-" + "0" * 12)
                         .error_code, 404)
        self.assertApiError(self.a.call("GET", "/api/v3/users/not-a-uuid"), 400)
        link = self.a.ok("GET", "/api/v3/users/%s/public_link" % self.b.user_id)
        self.assertEqual(link["fingerprint"], self.b.pk_hash)
        # By default the link carries its card, so a client reads it without asking the web site.
        web = urllib.parse.urlsplit(link["contact_link"])
        self.assertEqual((web.scheme, web.hostname, web.path), ("https", "vorlane.invalid", "/redirect"))
        target = urllib.parse.urlsplit(urllib.parse.parse_qs(web.query)["to"][0])
        self.assertEqual((target.scheme, target.netloc), ("tavrel", "importContact"))
        card = json.loads(base64.urlsafe_b64decode(urllib.parse.parse_qs(target.query)["contact"][0]))
        self.assertEqual(card["fing"], self.b.pk_hash)

    def test_profile_update_is_partial_and_pushed_to_contacts(self):
        self.b.ok("POST", "/api/v3/contacts", {"contacts": [self.a.pk_hash]}, **JSON)
        before = self.a.ok("GET", "/api/v3/users/me")["profile"]
        self.outbox(self.b)
        self.a.ok("PATCH", "/api/v3/users/me", {"position": "Lead"}, **JSON)
        after = self.a.ok("GET", "/api/v3/users/me")["profile"]
        self.assertEqual((after["name"], after["position"]), ("Ann", "Lead"))
        self.assertGreater(parse_iso(after["time_profile_update"]), parse_iso(before["time_profile_update"]))
        self.assertEqual(self.outbox(self.b)[-1]["why"], "profile_update")
        self.assertEqual(self.outbox(self.a)[-1], {"why": "profile", "position": "Lead"})
        self.assertApiError(self.a.call("PATCH", "/api/v3/users/me", {"name": 1}, **JSON), 400)

    def test_users_by_list_and_by_time(self):
        wanted = {"fingerprints_list": [self.b.pk_hash, self.b.pk_hash_standard]}
        self.assertEqual([p["name"] for p in self.a.ok("GET", "/api/v3/users", wanted)["profiles"]], ["Bob"])
        bob_time = self.a.ok("GET", "/api/v3/users/" + self.b.user_id)["profile"]["time_profile_update"]
        since = self.a.ok("GET", "/api/v3/users", {"last_update": bob_time})["profiles"]
        self.assertEqual(since, [])
        everyone = self.a.ok("GET", "/api/v3/users", {"last_update": "1970-01-01T00:00:00.000"})["profiles"]
        self.assertEqual({p["fingerprint"] for p in everyone}, {self.a.pk_hash, self.b.pk_hash})
        self.assertEqual(len(self.a.ok("GET", "/api/v3/users", {})["profiles"]), 2)

    def test_contacts_activity(self):
        stranger = crypto.pk_hash(crypto.public_der(pooled_key()))
        got = self.a.ok("POST", "/api/v3/contacts", {"contacts": [self.b.pk_hash, stranger]}, **JSON)
        self.assertIsInstance(got["serverTime"], int)
        self.assertIsInstance(got["random"], str)
        self.assertEqual(list(got["fingerprints"]), [self.b.pk_hash])
        parse_iso(got["fingerprints"][self.b.pk_hash])
        self.assertEqual(self.a.ok("POST", "/api/v3/contacts", {"contacts": []}, **JSON)["fingerprints"], {})


class GroupsTest(ServerTestCase):
    def setUp(self):
        super().setUp()
        self.owner, self.b, self.c = self.client(), self.client(), self.client()
        self.key = pooled_key()
        self.public = b64(crypto.public_der(self.key))

    def action(self, text):
        return b64(crypto.rsa_seal(self.key.public_key(), text.encode()))

    def create(self, members, support=False):
        return self.owner.ok("POST", "/api/group", {
            "name": "Team", "public": self.public, "issupport": support, "self_invitation": "self",
            "contacts": [{"hash": m.pk_hash, "invitation": "inv-" + m.pk_hash[:4],
                          "message": self.action("invite " + m.pk_hash[:4])} for m in members]})["groupudid"]

    def signals(self, client):
        items = client.ok("GET", "/api/signalmessage", {"lastid": "0"})["messages"]
        return [crypto.rsa_open(self.key, crypto.unb64_std(i["message"])).decode() for i in items]

    def invites(self, client, **extra):
        params = {"from": "1970-01-01T00:00:00.000Z", "limit": 100}
        params.update(extra)
        return client.ok("GET", "/api/v2/invite", params)["groups"]

    def test_create_and_read(self):
        group = self.create([self.b])
        info = self.b.ok("GET", "/api/v2/group", {"group_uuid": group})
        self.assertEqual((info["uuid"], info["title"], info["public_key"], info["is_support"]),
                         (group, "Team", self.public, False))
        roles = {m["peer_hash"]: (m["role"], m["permissions"]) for m in info["members"]}
        self.assertEqual(roles, {self.owner.pk_hash: ("owner", OWNER_PERMISSIONS),
                                 self.b.pk_hash: ("member", MEMBER_PERMISSIONS)})
        record = self.invites(self.b)[0]
        self.assertEqual((record["uuid"], record["invitation"], record["inviter"], record["role"]),
                         (group, "inv-" + self.b.pk_hash[:4], self.owner.pk_hash, "member"))
        self.assertEqual(self.invites(self.owner)[0]["invitation"], "OWNER")
        one = self.b.ok("GET", "/api/v2/invite", {"group_uuid": group})["groups"]
        self.assertEqual([g["uuid"] for g in one], [group])
        # Every member, the owner included, gets the group action as a service message.
        for member in (self.owner, self.b):
            self.assertEqual(self.signals(member), ["invite " + self.b.pk_hash[:4]])
        self.assertApiError(self.c.call("GET", "/api/v2/group", {"group_uuid": group}), 200, 403)

    def test_invite_records_page_by_time(self):
        groups = [self.create([self.b]) for _ in range(3)]
        first = self.b.ok("GET", "/api/v2/invite", {"from": "1970-01-01T00:00:00.000Z", "limit": 2})["groups"]
        self.assertEqual([g["uuid"] for g in first], groups[:2])
        rest = self.b.ok("GET", "/api/v2/invite", {"from": first[-1]["time_updated"], "limit": 2})["groups"]
        self.assertEqual([g["uuid"] for g in rest], groups[2:])
        self.assertEqual(len(self.b.ok("GET", "/api/v2/invite", {"limit": 100})["groups"]), 3)
        self.assertApiError(self.b.call("GET", "/api/v2/invite", {"group_uuid": groups[0], "limit": 100}), 400)

    def test_invite_from_inclusive_repeats_the_record_of_that_time(self):
        group = self.create([self.b])
        first = self.invites(self.b)
        self.assertEqual(self.invites(self.b, **{"from": first[-1]["time_updated"]}), [])
        self.server.control("POST", "/config", {"invite_from": "inclusive"})
        again = self.invites(self.b, **{"from": first[-1]["time_updated"]})
        self.assertEqual([g["uuid"] for g in again], [group])

    def test_late_answer_comes_after_the_group_was_made(self):
        self.server.fault(path="/api/group", method="POST", kind="late", delay_ms=3000)
        made = threading.Thread(target=self.create, args=([self.b],))
        made.start()
        self.server.requests(path="/api/group", min_count=1, arrived=True)
        deadline = time.monotonic() + 2.5
        while not self.invites(self.b) and time.monotonic() < deadline:
            time.sleep(0.05)
        self.assertEqual(len(self.invites(self.b)), 1, "the group is made before the answer")
        self.assertTrue(made.is_alive(), "the answer came before its delay")
        made.join()

    def test_membership_changes(self):
        group = self.create([self.b])
        self.assertEqual(self.b.call("PUT", "/api/group", {"groupudid": group, "name": "Mine"}).error_code, 403)
        self.owner.ok("PUT", "/api/group", {"groupudid": group, "name": "Renamed"})
        self.assertEqual(self.invites(self.b)[-1]["title"], "Renamed")
        self.b.ok("POST", "/api/invite", {"groupudid": group, "contacts": [
            {"hash": self.c.pk_hash, "invitation": "inv-c", "message": self.action("invite c")}]})
        members = {m["peer_hash"] for m in self.c.ok("GET", "/api/v2/group", {"group_uuid": group})["members"]}
        self.assertEqual(members, {self.owner.pk_hash, self.b.pk_hash, self.c.pk_hash})
        self.assertEqual(self.b.call("DELETE", "/api/invite", {"groupudid": group, "contacts": [self.c.pk_hash],
                                                              "messages": {}}).error_code, 403)
        self.owner.ok("DELETE", "/api/invite", {"groupudid": group, "contacts": [self.c.pk_hash_standard],
                                                "messages": {self.c.pk_hash: self.action("remove c")}})
        # The removed member still receives the removal, then learns it left.
        self.assertEqual(self.signals(self.c)[-1], "remove c")
        self.assertEqual(self.invites(self.c)[-1]["permissions"], ["unknown"])
        self.assertApiError(self.c.call("GET", "/api/v2/group", {"group_uuid": group}), 200, 403)
        self.b.ok("DELETE", "/api/invite", {"groupudid": group, "contacts": [self.b.pk_hash],
                                            "messages": {self.b.pk_hash: self.action("leave b")}})
        self.assertEqual(self.signals(self.owner)[-1], "leave b")

    def test_standard_group_hashes(self):
        def outbox(client):
            return self.server.control("GET", "/outbox/%s?drain=1" % client.pk_hash)["events"]
        self.server.control("POST", "/config", {"group_hashes": "standard"})
        group = self.create([self.b])
        std = {c.pk_hash: c.pk_hash_standard for c in (self.owner, self.b, self.c)}
        info = self.b.ok("GET", "/api/v2/group", {"group_uuid": group})
        self.assertEqual({m["peer_hash"] for m in info["members"]},
                         {std[self.owner.pk_hash], std[self.b.pk_hash]})
        self.assertEqual(self.invites(self.b)[0]["inviter"], std[self.owner.pk_hash])
        invite = [e for e in outbox(self.b) if e.get("why") == "invite"][-1]
        self.assertEqual(invite["inviter"], std[self.owner.pk_hash])
        self.owner.ok("POST", "/api/invite", {"groupudid": group, "contacts": [
            {"hash": self.c.pk_hash, "invitation": "inv-c", "message": ""}]})
        self.assertIn({"why": "update", "groupudid": group, "invited": [std[self.c.pk_hash]]},
                      outbox(self.b))
        self.owner.ok("DELETE", "/api/invite", {"groupudid": group, "contacts": [self.c.pk_hash],
                                                "messages": {}})
        self.assertIn({"why": "update", "groupudid": group, "excluded": [std[self.c.pk_hash]]},
                      outbox(self.b))
        moved = self.owner.ok("PUT", "/api/invite", {"group_uuid": group, "action": "transfer_ownership",
                                                     "peer_hash": self.b.pk_hash, "message": ""})
        self.assertEqual((moved["old_owner"], moved["new_owner"]),
                         (std[self.owner.pk_hash], std[self.b.pk_hash]))

    def test_ownership_transfer_and_owner_leaving(self):
        group = self.create([self.b])
        leave = {"groupudid": group, "contacts": [self.owner.pk_hash], "messages": {}}
        self.assertEqual(self.owner.call("DELETE", "/api/invite", leave).error_code, 409)
        moved = self.owner.ok("PUT", "/api/invite", {"group_uuid": group, "action": "transfer_ownership",
                                                     "peer_hash": self.b.pk_hash, "message": self.action("t")})
        self.assertEqual(moved, {"group_uuid": group, "old_owner": self.owner.pk_hash, "new_owner": self.b.pk_hash,
                                 "old_owner_permissions": MEMBER_PERMISSIONS,
                                 "new_owner_permissions": OWNER_PERMISSIONS})
        events = self.server.control("GET", "/outbox/" + self.b.pk_hash)["events"]
        self.assertEqual(events[-1], dict(moved, why="group_ownership_transfer"))
        self.assertEqual(self.owner.call("PUT", "/api/invite", {
            "group_uuid": group, "action": "transfer_ownership", "peer_hash": self.b.pk_hash,
            "message": ""}).error_code, 403)
        self.owner.ok("DELETE", "/api/invite", leave)

    # The group page tells an owner from a former owner by the rights: the owner may delete the
    # group but not leave it, so it is offered the transfer and leaves only a group it is alone in.
    def test_owner_may_delete_but_not_leave(self):
        group = self.create([self.b])
        rights = {m["peer_hash"]: set(m["permissions"])
                  for m in self.owner.ok("GET", "/api/v2/group", {"group_uuid": group})["members"]}
        self.assertIn("delete_group", rights[self.owner.pk_hash])
        self.assertNotIn("leave_group", rights[self.owner.pk_hash])
        self.assertIn("leave_group", rights[self.b.pk_hash])
        self.b.ok("DELETE", "/api/invite", {"groupudid": group, "contacts": [self.b.pk_hash],
                                            "messages": {}})
        self.owner.ok("DELETE", "/api/invite", {"groupudid": group, "contacts": [self.owner.pk_hash],
                                                "messages": {}})
        self.assertEqual(self.invites(self.owner)[-1]["permissions"], ["unknown"])

    def test_owner_leaves_a_support_group_to_the_support_account(self):
        group = self.create([self.b], support=True)
        self.owner.ok("DELETE", "/api/invite", {"groupudid": group, "contacts": [self.owner.pk_hash],
                                                "messages": {self.owner.pk_hash: self.action("leave")}})
        members = {m["peer_hash"] for m in self.b.ok("GET", "/api/v2/group", {"group_uuid": group})["members"]}
        self.assertEqual(members, {self.b.pk_hash})
        self.assertApiError(self.owner.call("GET", "/api/v2/group", {"group_uuid": group}), 200, 403)

    def test_delete_group(self):
        group = self.create([self.b])
        self.assertEqual(self.b.call("DELETE", "/api/group", {"udid": group}).error_code, 403)
        self.owner.ok("DELETE", "/api/group", {"udid": group})
        self.assertEqual(self.invites(self.b)[-1]["permissions"], ["unknown"])
        events = self.server.control("GET", "/outbox/" + self.b.pk_hash)["events"]
        self.assertEqual(events[-1], {"why": "delete", "groupudid": group, "deleteby": self.owner.pk_hash})
        self.assertApiError(self.owner.call("GET", "/api/v2/group", {"group_uuid": group}), 200, 404)

    def test_group_create_checks(self):
        stranger = crypto.pk_hash(crypto.public_der(pooled_key()))
        base = {"name": "G", "public": self.public, "issupport": False, "self_invitation": "", "contacts": []}
        cases = [
            ({"contacts": [{"hash": stranger, "invitation": "", "message": ""}]}, 200, 404),
            ({"contacts": [{"hash": self.b.pk_hash}]}, 400, 400),
            ({"public": "not a key"}, 400, 400),
            ({"issupport": "false"}, 400, 400),
        ]
        for change, status, code in cases:
            with self.subTest(change=change):
                self.assertApiError(self.owner.call("POST", "/api/group", dict(base, **change)), status, code)
        self.assertTrue(self.owner.ok("POST", "/api/group", base)["groupudid"])

    def test_group_calls(self):
        group = self.create([self.b])
        started = self.owner.ok("POST", "/api/group/call", {"groupudid": group, "sessionId": "s1"})
        self.assertEqual((started["groupUdid"], started["sessionId"]), (group, "s1"))
        push = self.server.control("GET", "/outbox/" + self.b.pk_hash)["events"][-1]
        self.assertEqual((push["why"], push["groupudid"], push["pmSessionId"]), ("conference", group, "s1"))
        self.assertEqual([c["groupUdid"] for c in self.b.ok("GET", "/api/group/call", {})["conferences"]], [group])
        self.assertEqual(len(self.b.ok("GET", "/api/group/call", {"groupudid": group})["conferences"]), 1)
        self.b.ok("PUT", "/api/group/call", {"groupudid": group})      # joins
        self.b.ok("PUT", "/api/group/call", {"groupudid": group})      # leaves
        self.owner.ok("PUT", "/api/group/call", {"groupudid": group})  # last one out ends it
        self.assertEqual(self.b.ok("GET", "/api/group/call", {})["conferences"], [])
        listed = self.b.ok("GET", "/api/group/call/list", {"groupudid": group, "from": "1970-01-01T00:00:00.000Z",
                                                           "limit": 10, "forward": True})
        self.assertEqual((len(listed["records"]), listed["limit"]), (1, 10))
        self.assertEqual(self.b.call("PUT", "/api/group/call", {"groupudid": group}).error_code, 404)


class CallsAndSyncTest(ServerTestCase):
    def test_call_session(self):
        a, b = self.client(), self.client()
        started = a.ok("POST", "/api/session", {"contact": b.pk_hash, "iscall": True})
        self.assertTrue(started["session"])
        self.assertEqual(set(started["turns"][0]), {"uri", "username", "password"})
        incoming = self.server.control("GET", "/outbox/" + b.pk_hash)["events"][-1]
        self.assertEqual((incoming["why"], incoming["session"], incoming["yourpeer"]),
                         ("incoming", started["session"], a.pk_hash))
        b.ok("PUT", "/api/session", {"session": started["session"]})
        b.ok("DELETE", "/api/session", {"session": started["session"]})
        self.assertEqual(self.server.control("GET", "/outbox/" + a.pk_hash)["events"][-1],
                         {"why": "reset", "session": started["session"]})
        self.assertEqual(a.call("PUT", "/api/session", {"session": started["session"]}).error_code, 404)
        self.assertApiError(a.call("POST", "/api/session", {"contact": b.pk_hash, "iscall": "true"}), 400)

    def test_device_sync_links_the_desktop_to_the_main_account(self):
        main, desktop, peer = self.client(name="Main"), self.client(), self.client()
        sync_id = desktop.ok("POST", "/api/sync", {"client_description": "Debian 12"})["sync_id"]
        self.assertEqual(desktop.ok("GET", "/api/sync", {"master": False}), {"state": "created"})
        file_id = main.ok("POST", "/api/v3/media/attachments/", {}, upload=b"snapshot")["fileuuid"]
        self.assertEqual(main.ok("PUT", "/api/sync", {"file_uuid": file_id, "sync_id": sync_id}),
                         {"result": "success"})
        pushed = self.server.control("GET", "/outbox/" + desktop.pk_hash)["events"][-1]
        self.assertEqual(pushed, {"why": "syncFileReceived", "file_uuid": file_id})
        reply = desktop.login_reply()
        self.assertIs(reply.result["is_slave"], True)
        self.assertEqual(reply.result["name"], "Main")
        desktop.open_login(reply)
        # The linked desktop reads the main account's mail.
        peer.ok("POST", "/api/message", {"message": b64(b"to main"), "hash": main.pk_hash})
        got = desktop.ok("GET", "/api/message", {"lastid": "0"})["messages"]
        self.assertEqual([crypto.unb64_std(m["message"]) for m in got], [b"to main"])
        desktop.ok("PUT", "/api/sync", {"sync_id": sync_id, "state": "synced"})
        self.assertEqual(self.server.control("GET", "/outbox/" + main.pk_hash)["events"][-1],
                         {"why": "syncStateChanged", "state": "synced"})
        slaves = main.ok("GET", "/api/sync", {"master": True})["slaves"]
        self.assertEqual([(s["sync_id"], s["client_description"], s["state"]) for s in slaves],
                         [(sync_id, "Debian 12", "synced")])
        self.assertApiError(desktop.call("PUT", "/api/sync", {"sync_id": sync_id, "state": "x", "file_uuid": "f"}),
                            400)
        main.ok("DELETE", "/api/sync", {"sync_id": sync_id})
        self.assertEqual(self.server.control("GET", "/outbox/" + desktop.pk_hash)["events"][-1],
                         {"why": "syncRemoved"})
        self.assertIs(desktop.login_reply().result["is_slave"], False)
        self.assertEqual(main.call("DELETE", "/api/sync", {"sync_id": sync_id}).error_code, 404)

    def test_control_plays_the_main_device_of_a_sync(self):
        main, desktop = self.client(name="Main"), self.client()
        sync_id = desktop.ok("POST", "/api/sync", {"client_description": "Debian 12"})["sync_id"]
        self.server.control("POST", "/syncs/%s/state" % sync_id, {"state": "mobile_uploading"})
        self.assertEqual(self.server.control("GET", "/outbox/" + desktop.pk_hash)["events"][-1],
                         {"why": "syncStateChanged", "state": "mobile_uploading"})
        self.assertEqual(desktop.ok("GET", "/api/sync", {"master": False}),
                         {"state": "mobile_uploading"})
        file_id = self.server.control("POST", "/syncs/%s/snapshot" % sync_id,
                                      {"data": base64.b64encode(b"snapshot bytes").decode(), "main": main.pk_hash})["file_uuid"]
        self.assertEqual(self.server.control("GET", "/outbox/" + desktop.pk_hash)["events"][-1],
                         {"why": "syncFileReceived", "file_uuid": file_id})
        media = self.server.control("GET", "/state")["media"][file_id]
        self.assertEqual(media["size"], len(b"snapshot bytes"))
        self.assertIs(desktop.login_reply().result["is_slave"], True)
        for path, spec in (("/syncs/unknown/state", {"state": "x"}),
                           ("/syncs/%s/state" % sync_id, {"state": 1}),
                           ("/syncs/%s/snapshot" % sync_id, {"data": "not base64!"})):
            with self.assertRaises(AssertionError):
                self.server.control("POST", path, spec)

    def test_a_device_deletes_its_own_sync_without_its_id(self):
        desktop, other = self.client(), self.client()
        other_id = other.ok("POST", "/api/sync", {"client_description": "Other"})["sync_id"]
        desktop.ok("POST", "/api/sync", {"client_description": "Old"})
        desktop.ok("POST", "/api/sync", {"client_description": "Debian 12"})
        # The newest of the device's own syncs goes, then the older one; never another's.
        for left in (["Old"], []):
            self.assertEqual(desktop.ok("DELETE", "/api/sync", {"sync_id": ""}),
                             {"result": "success"})
            syncs = self.server.control("GET", "/state")["syncs"]
            self.assertEqual(sorted(s["client_description"] for s in syncs
                                    if s["creator"] == desktop.pk_hash), left)
        self.assertEqual(desktop.ok("GET", "/api/sync", {"master": False}), {"state": ""})
        self.assertEqual(desktop.call("DELETE", "/api/sync", {"sync_id": ""}).error_code, 404)
        self.assertEqual([s["id"] for s in self.server.control("GET", "/state")["syncs"]],
                         [other_id])

        self.server.control("POST", "/config", {"stuck_sync_state": "created"})
        self.assertEqual(desktop.ok("GET", "/api/sync", {"master": False}), {"state": "created"})

    def test_devices_of_one_account_are_told_apart(self):
        main, desktop, peer = self.client(name="Main"), self.client(), self.client()
        sync_id = desktop.ok("POST", "/api/sync", {"client_description": "Debian 12"})["sync_id"]
        self.server.control("POST", "/syncs/%s/snapshot" % sync_id,
                            {"data": base64.b64encode(b"snapshot").decode(), "main": main.pk_hash})
        desktop.login()
        self.server.control("POST", "/config", {"nothing_newer": "empty"})

        def signals(client):
            return [(m["from"], m["outgoing"], crypto.unb64_std(m["message"]))
                    for m in client.ok("GET", "/api/signalmessage", {"lastid": "0"})["messages"]]

        # Own-device posts name the writing device; both devices of one account number their
        # posts on their own, so one deduplication id may come from each.
        own = {"message": "", "deduplication_id": "1700000000001"}
        desktop.ok("POST", "/api/signalmessage", dict(own, hash=desktop.pk_hash,
                                                      sender_content=b64(b"from the desktop")))
        main.ok("POST", "/api/signalmessage", dict(own, hash=main.pk_hash,
                                                   sender_content=b64(b"from the main")))
        expected = [(desktop.pk_hash, True, b"from the desktop"), (main.pk_hash, True, b"from the main")]
        self.assertEqual(signals(main), expected)
        self.assertEqual(signals(desktop), expected)
        # A chat message of the desktop still reaches the peer from the account, its own copy is
        # filed under the peer.
        desktop.ok("POST", "/api/signalmessage", {"message": b64(b"receipt"), "hash": peer.pk_hash,
                                                  "sender_content": b64(b"own copy")})
        self.assertEqual(signals(peer), [(main.pk_hash, False, b"receipt")])
        self.assertEqual(signals(main)[-1], (peer.pk_hash, True, b"own copy"))
        # The peer may not post an empty copy to one of the account's devices.
        self.assertEqual(peer.call("POST", "/api/signalmessage",
                                   {"message": "", "hash": desktop.pk_hash,
                                    "sender_content": b64(b"x")}).error_code, 400)
        self.assertEqual(len(signals(main)), 3)

    def test_call_report(self):
        a, b = self.client(), self.client()
        base = {"call_id": "1", "receiver": b.pk_hash, "start_time": "2024-01-01 10:00:00.000"}
        self.assertEqual(a.ok("POST", "/api/call/report", base), {"result": "success"})
        full = dict(base, end_time="2024-01-01 10:05:00.000", connected_time="2024-01-01 10:00:05.000",
                    answer_time="2024-01-01 10:00:04.000")
        a.ok("POST", "/api/call/report", full)
        reports = self.server.control("GET", "/state")["call_reports"]
        self.assertEqual(len(reports), 2)
        self.assertEqual(reports[1]["end_time"], "2024-01-01 10:05:00.000")
        self.assertApiError(a.call("POST", "/api/call/report", dict(base, end_time="")), 400)
        self.assertApiError(a.call("POST", "/api/call/report", {"call_id": "1"}), 400)


if __name__ == "__main__":
    unittest.main()
