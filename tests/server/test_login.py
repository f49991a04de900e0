"""Login: certificate in, sealed session key, UDID and encrypted result out."""

import json
import os
import tempfile
import unittest

from support import Client, ServerTestCase, pooled_key, run_openssl, send
from vorlane_server import crypto, der


class LoginTest(ServerTestCase):
    def test_good_login_installs_a_working_session(self):
        client = Client(self.server)
        reply = client.login_reply()
        self.assertEqual(reply.status, 200)
        r = reply.result
        self.assertEqual(r["errorCode"], 0)
        self.assertIs(r["is_slave"], False)
        for key in ("KeyAndIv", "TempKey", "TempIV", "encryptedResult"):
            self.assertIsInstance(crypto.unb64_std(r[key]), bytes, key)
        self.assertEqual(len(crypto.unb64_std(r["TempKey"])), 256)
        self.assertEqual(len(crypto.unb64_std(r["TempIV"])), 16)
        for key in ("name", "organisation", "position", "avatar"):
            self.assertEqual(r[key], "")
        decrypted = client.open_login(reply)
        self.assertEqual(len(client.session_key), 32)
        self.assertTrue(decrypted["contact_link"])
        self.assertEqual(client.ok("GET", "/api/v3/users/me")["profile"]["fingerprint"], client.pk_hash)

    def test_every_login_opens_a_new_session_and_earlier_ones_stay_valid(self):
        client = self.client()
        first_udid, first_key = client.udid, client.session_key
        client.login()
        self.assertNotEqual(client.udid, first_udid)
        self.assertNotEqual(client.session_key, first_key)
        self.assertEqual(client.call("GET", "/api/ff").status, 200)
        client.udid, client.session_key = first_udid, first_key
        self.assertEqual(client.call("GET", "/api/ff").status, 200)

    def test_profile_comes_back_at_the_next_login(self):
        client = self.client(name="Ann", organisation="Org", position="Lead", avatar="abc")
        r = client.login_reply().result
        self.assertEqual((r["name"], r["organisation"], r["position"], r["avatar"]),
                         ("Ann", "Org", "Lead", "abc"))

    def test_key_with_exponent_15_from_openssl(self):
        with tempfile.TemporaryDirectory() as d:
            path = os.path.join(d, "k.der")
            run_openssl("genpkey", "-algorithm", "RSA", "-pkeyopt", "rsa_keygen_bits:2048",
                        "-pkeyopt", "rsa_keygen_pubexp:15", "-outform", "DER", "-out", path)
            rsa_der = run_openssl("rsa", "-inform", "DER", "-in", path, "-outform", "DER", "-traditional")
        client = Client(self.server, crypto.load_private_der(rsa_der))
        client.login()
        self.assertEqual(client.ok("GET", "/api/v3/users/me")["profile"]["fingerprint"], client.pk_hash)

    def test_session_header(self):
        client = Client(self.server)
        cases = {"missing": {"X-Vorlane-Session": ""},
                 "lower case": {"X-Vorlane-Session": client.user_id.lower()},
                 "another user's": {"X-Vorlane-Session": Client(self.server).user_id}}
        for name, headers in cases.items():
            with self.subTest(name):
                self.assertApiError(client.login_reply(headers), 401)

    def test_bad_certificates(self):
        client = Client(self.server)
        other = pooled_key()
        forged = der.build_certificate(other)
        # Same tbs as the client's but signed by another key.
        own = der.build_certificate(client.key)
        spki, tbs, _ = der.parse_certificate(own)
        bad_signature = der._tlv(der.TAG_SEQUENCE, tbs + der._tlv(
            der.TAG_SEQUENCE, der._tlv(der.TAG_OID, der.SHA256_WITH_RSA) + der._tlv(der.TAG_NULL, b""))
            + der._tlv(der.TAG_BIT_STRING, b"\x00" + crypto.sign_sha256(other, tbs)))
        self.assertTrue(set("+/") & set(crypto.b64_std(own)))
        cases = [
            ("standard Base64", crypto.b64_std(own), 400),
            ("not DER", crypto.b64_url(b"\x30\x03abc"), 400),
            ("random bytes", crypto.b64_url(os.urandom(300)), 400),
            ("empty", "", 400),
            ("signature of another key", crypto.b64_url(bad_signature), 401),
        ]
        for name, text, code in cases:
            with self.subTest(name):
                client.certificate = text
                reply = client.login_reply()
                self.assertApiError(reply, 400 if code == 400 else 200, code)
        client.certificate = crypto.b64_url(forged)
        self.assertApiError(client.login_reply(), 401)  # header names the client, certificate another key

    def test_malformed_bodies(self):
        client = Client(self.server)
        good = json.dumps({"certificate": client.certificate}, separators=(",", ":")).encode()
        bodies = [(b"", "application/json"), (b"not json", "application/json"), (b"[]", "application/json"),
                  (b'{"certificate":5}', "application/json"),
                  (json.dumps({"certificate": client.certificate, "extra": 1}).encode(), "application/json"),
                  (json.dumps({"certificate": client.certificate}).encode(), "application/json"),  # not compact
                  (good, "application/x-www-form-urlencoded"), (good, "")]
        for body, content_type in bodies:
            with self.subTest(body=body[:30], content_type=content_type):
                reply = send(self.server.port, "POST", "/api/v3/auth", body,
                             {"Content-Type": content_type, "X-Vorlane-Session": client.user_id})
                self.assertApiError(reply, 400)

    def test_injected_auth_faults(self):
        client = Client(self.server)
        self.server.fault(path="/api/v3/auth", kind="no_is_slave")
        self.assertNotIn("is_slave", client.login_reply().result)
        self.server.fault(path="/api/v3/auth", kind="bad_is_slave")
        self.assertEqual(client.login_reply().result["is_slave"], "true")
        self.server.fault(path="/api/v3/auth", kind="wrong_key")
        with self.assertRaises(crypto.CryptoError):
            client.open_login(client.login_reply())
        self.server.fault(path="/api/v3/auth", kind="corrupt_result")
        with self.assertRaises(crypto.CryptoError):
            client.open_login(client.login_reply())
        client.login()  # faults are used up

    def test_is_slave_follows_the_user_flag(self):
        client = self.client()
        self.server.control("PATCH", "/users/" + client.pk_hash, {"is_slave": True})
        self.assertIs(client.login_reply().result["is_slave"], True)

    def test_push_token_registration(self):
        client = self.client()
        token = "mzlpmiesp:" + client.udid
        params = {"token": token, "applicationId": "vorlane-desktop", "platform": "macos", "isDebug": ""}
        self.assertEqual(client.ok("POST", "/api/v3/push_tokens/", params,
                                   content_type="application/json"), {"token": token})
        users = {u["pk_hash"]: u for u in self.server.control("GET", "/users")["users"]}
        self.assertEqual(users[client.pk_hash]["push_tokens"], [token])
        form = client.call("POST", "/api/v3/push_tokens/", params)
        self.assertApiError(form, 400)
        missing = dict(params)
        del missing["isDebug"]
        self.assertApiError(client.call("POST", "/api/v3/push_tokens/", missing,
                                        content_type="application/json"), 400)


if __name__ == "__main__":
    unittest.main()
