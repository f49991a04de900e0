"""The server's crypto against the openssl command line tool."""

import base64
import hashlib
import os
import struct
import subprocess
import tempfile
import unittest
import uuid

from support import HERE, PYTHON, pooled_key, run_openssl
from vorlane_server import crypto, der

SIZES = (0, 1, 5, 15, 16, 17, 100, 256, 4096)


class DataBlockTest(unittest.TestCase):
    key = bytes(range(32))
    hmac_key = bytes(range(100, 140))

    def openssl_cbc(self, data, decrypt=False):
        args = ["enc", "-aes-256-cbc", "-K", self.key.hex(), "-iv", crypto.FIXED_IV.hex()]
        return run_openssl(*(args + ["-d"] if decrypt else args), data=data)

    def test_pieces_are_separate_cbc_runs_from_the_fixed_iv(self):
        for size in SIZES:
            with self.subTest(size=size):
                plain = os.urandom(size)
                block = crypto.block_encrypt(plain, self.key, self.hmac_key)
                body = crypto.padded_length(size)
                self.assertEqual(len(block), body + 64)
                self.assertEqual(block[:16], self.openssl_cbc(struct.pack("<Q", size)))
                self.assertEqual(block[16:16 + body], self.openssl_cbc(plain))
                mac = run_openssl("dgst", "-sha256", "-mac", "HMAC", "-macopt",
                                  "hexkey:" + self.hmac_key[:16].hex(), "-binary", data=plain)
                self.assertEqual(block[16 + body:], self.openssl_cbc(mac))
                self.assertEqual(crypto.block_decrypt(block, self.key, self.hmac_key), plain)

    def test_worked_sizes(self):
        for size, total in ((0, 80), (5, 80), (16, 96), (17, 96), (100, 176), (256, 336)):
            self.assertEqual(len(crypto.block_encrypt(b"x" * size, self.key, self.hmac_key)), total)

    def test_only_the_first_16_hmac_key_bytes_count_and_nothing_random_enters(self):
        other = self.hmac_key[:16] + os.urandom(24)
        self.assertEqual(crypto.block_encrypt(b"same", self.key, self.hmac_key),
                         crypto.block_encrypt(b"same", self.key, other))

    def test_rejections(self):
        plain = b"a payload of some length"
        block = crypto.block_encrypt(plain, self.key, self.hmac_key)
        body = crypto.padded_length(len(plain))
        cases = {
            "16 bytes": block[:16],
            "empty": b"",
            "length piece does not match": block[:-16],
            "extra block": block + block[-16:],
            "changed mac piece": block[:16 + body] + bytes([block[16 + body] ^ 1]) + block[17 + body:],
            "changed body": block[:16] + bytes([block[16] ^ 1]) + block[17:],
            "wrong mac": crypto.block_encrypt(plain, self.key, self.hmac_key, mac=bytes(32)),
        }
        for name, data in cases.items():
            with self.subTest(name):
                with self.assertRaises(crypto.CryptoError):
                    crypto.block_decrypt(data, self.key, self.hmac_key)
        with self.assertRaises(crypto.CryptoError):
            crypto.block_decrypt(block, bytes(32), self.hmac_key)

    def test_session_key_form(self):
        key = os.urandom(48)
        block = crypto.session_encrypt(key, b"{}")
        self.assertEqual(block, crypto.block_encrypt(b"{}", key[:32], key[:16]))
        self.assertEqual(crypto.session_encrypt(key[:32] + os.urandom(16), b"{}"), block)
        with self.assertRaises(crypto.CryptoError):
            crypto.session_encrypt(key[:31], b"{}")


class RsaEnvelopeTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.dir = tempfile.TemporaryDirectory()
        cls.key_path = os.path.join(cls.dir.name, "user.key")
        cls.pub_path = os.path.join(cls.dir.name, "userpub.key")
        # Exponent 15, as the client's keys have.
        run_openssl("genpkey", "-algorithm", "RSA", "-pkeyopt", "rsa_keygen_bits:2048",
                    "-pkeyopt", "rsa_keygen_pubexp:15", "-outform", "DER", "-out", cls.key_path)
        run_openssl("pkey", "-inform", "DER", "-in", cls.key_path, "-pubout", "-outform", "DER",
                    "-out", cls.pub_path)
        with open(cls.pub_path, "rb") as f:
            cls.public = crypto.load_public_der(f.read())
        rsa_der = run_openssl("rsa", "-inform", "DER", "-in", cls.key_path, "-outform", "DER",
                              "-traditional")
        cls.private = crypto.load_private_der(rsa_der)

    @classmethod
    def tearDownClass(cls):
        cls.dir.cleanup()

    def openssl_unwrap(self, wrapped):
        return run_openssl("pkeyutl", "-decrypt", "-inkey", self.key_path, "-keyform", "DER",
                           "-pkeyopt", "rsa_padding_mode:pkcs1", data=wrapped)

    def test_sealed_envelope_opens_with_openssl(self):
        for size, total in ((0, 288), (1, 288), (16, 304), (1000, 1280)):
            with self.subTest(size=size):
                plain = os.urandom(size)
                envelope = crypto.rsa_seal(self.public, plain)
                self.assertEqual(len(envelope), total)
                key = self.openssl_unwrap(envelope[:256])
                self.assertEqual(len(key), 32)
                opened = run_openssl("enc", "-d", "-aes-256-cbc", "-K", key.hex(),
                                     "-iv", envelope[256:272].hex(), data=envelope[272:])
                self.assertEqual(opened, plain)

    def test_openssl_envelope_opens_here(self):
        key, iv = os.urandom(32), os.urandom(16)
        wrapped = run_openssl("pkeyutl", "-encrypt", "-pubin", "-inkey", self.pub_path, "-keyform", "DER",
                              "-pkeyopt", "rsa_padding_mode:pkcs1", data=key)
        body = run_openssl("enc", "-aes-256-cbc", "-K", key.hex(), "-iv", iv.hex(), data=b"group key")
        self.assertEqual(crypto.rsa_open(self.private, wrapped + iv + body), b"group key")

    def test_rejections(self):
        envelope = crypto.rsa_seal(self.public, b"secret")
        with self.assertRaises(crypto.CryptoError):
            crypto.rsa_open(self.private, envelope[:271])
        with self.assertRaises(crypto.CryptoError):
            crypto.rsa_open(pooled_key(), envelope)
        with self.assertRaises(crypto.CryptoError):
            crypto.rsa_open(self.private, crypto.rsa_seal(self.public, b""))
        self.assertNotEqual(crypto.rsa_seal(self.public, b"x"), crypto.rsa_seal(self.public, b"x"))

    def test_key_hash_matches_openssl_digest(self):
        with open(self.pub_path, "rb") as f:
            spki = f.read()
        digest = run_openssl("dgst", "-sha256", "-binary", data=spki)
        self.assertEqual(crypto.pk_hash(spki), base64.urlsafe_b64encode(digest).decode())
        standard = base64.b64encode(digest).decode()
        self.assertEqual(crypto.normalise_hash(standard), crypto.pk_hash(spki))
        self.assertEqual(crypto.user_id(standard), crypto.user_id(crypto.pk_hash(spki)))

    def test_certificate_made_by_openssl_parses_and_verifies(self):
        cert_path = os.path.join(self.dir.name, "openssl.crt")
        run_openssl("req", "-new", "-x509", "-key", self.key_path, "-keyform", "DER", "-subj", "/",
                    "-set_serial", "0", "-days", "365", "-sha256", "-outform", "DER", "-out", cert_path,
                    "-config", os.devnull)
        with open(cert_path, "rb") as f:
            spki, tbs, signature = der.parse_certificate(f.read())
        with open(self.pub_path, "rb") as f:
            self.assertEqual(spki, f.read())
        self.assertTrue(crypto.verify_sha256(crypto.load_public_der(spki), signature, tbs))
        self.assertFalse(crypto.verify_sha256(crypto.load_public_der(spki), signature, tbs + b"x"))

    def test_certificate_made_here_reads_in_openssl(self):
        key = pooled_key()
        cert_path = os.path.join(self.dir.name, "own.crt")
        with open(cert_path, "wb") as f:
            f.write(der.build_certificate(key))
        text = run_openssl("x509", "-inform", "DER", "-in", cert_path, "-noout", "-text").decode()
        self.assertIn("Version: 2 (0x1)", text)
        self.assertIn("Serial Number: 0", text)
        self.assertIn("sha256WithRSAEncryption", text)
        spki = run_openssl("x509", "-inform", "DER", "-in", cert_path, "-noout", "-pubkey")
        self.assertIn(base64.b64encode(crypto.public_der(key))[:60], spki.replace(b"\n", b""))


class TextFormsTest(unittest.TestCase):
    def test_user_id_is_rfc4122_uuid5_of_the_standard_hash(self):
        digest = os.urandom(32)
        name = base64.b64encode(digest)
        sha = bytearray(hashlib.sha1(crypto.DEFAULT_USER_NAMESPACE.bytes + name).digest()[:16])
        sha[6] = (sha[6] & 0x0F) | 0x50
        sha[8] = (sha[8] & 0x3F) | 0x80
        expected = str(uuid.UUID(bytes=bytes(sha))).upper()
        self.assertEqual(crypto.user_id(base64.urlsafe_b64encode(digest).decode()), expected)
        self.assertEqual(crypto.user_id(name.decode()), expected)

    def test_hash_normalisation(self):
        digest = bytes([0xFB, 0xFF]) * 16  # "+" and "/" in standard Base64
        canonical = base64.urlsafe_b64encode(digest).decode()
        self.assertEqual(crypto.normalise_hash(base64.b64encode(digest).decode()), canonical)
        self.assertEqual(crypto.normalise_hash(canonical), canonical)
        for bad in ("", "abc", canonical.rstrip("="), base64.b64encode(b"short").decode(), "é" * 44):
            with self.subTest(bad=bad):
                with self.assertRaises(crypto.CryptoError):
                    crypto.normalise_hash(bad)

    def test_pepper_rules(self):
        for _ in range(50):
            self.assertIsNone(crypto.check_pepper(crypto.make_pepper()))
        self.assertIsNone(crypto.check_pepper("!" * 50))
        self.assertIsNone(crypto.check_pepper("~" * 100))
        for bad in ("!" * 49, "~" * 101, " " * 60, "a" * 59 + "\x7f", 60, None):
            with self.subTest(bad=bad):
                self.assertIsNotNone(crypto.check_pepper(bad))


class CryptoToolTest(unittest.TestCase):
    def tool(self, *args, data=b""):
        return subprocess.run([PYTHON, "-B", os.path.join(HERE, "crypto_tool.py"), *args], input=data,
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=60)

    def test_block_round_trip_and_failure_exit(self):
        key = os.urandom(32).hex()
        block = self.tool("block-encrypt", "--key", key, data=b"payload").stdout
        self.assertEqual(self.tool("block-decrypt", "--key", key, data=block).stdout, b"payload")
        failed = self.tool("block-decrypt", "--key", key, data=block[:-1])
        self.assertEqual(failed.returncode, 1)
        self.assertEqual(failed.stdout, b"")


if __name__ == "__main__":
    unittest.main()
