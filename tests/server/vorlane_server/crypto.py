"""Wire crypto of the messaging API, written independently of the client.

Data block: three separate AES-256-CBC runs from one fixed IV over
  [8-byte little-endian plaintext length][plaintext][HMAC-SHA256(plaintext)]
with the HMAC keyed by the first 16 bytes of the HMAC key.

RSA envelope: [RSA PKCS#1 v1.5 wrapped AES-256 key][16-byte IV][AES-256-CBC
ciphertext], the wrapped key as long as the modulus (256 bytes for RSA-2048).

Key hashes: SHA-256 over the SubjectPublicKeyInfo DER. The canonical text
form is URL-safe Base64 with "=" padding; the client also sends the standard
form, so every hash that comes in is normalised with normalise_hash().
"""

import base64
import binascii
import hashlib
import hmac
import os
import secrets
import struct
import uuid

from cryptography.hazmat.primitives import hashes, padding, serialization
from cryptography.hazmat.primitives.asymmetric import padding as asym_padding
from cryptography.hazmat.primitives.asymmetric import rsa
from cryptography.hazmat.primitives.ciphers import Cipher, algorithms, modes

FIXED_IV = b"9031269051790462"
PEPPER_MIN = 50
PEPPER_MAX = 100
PEPPER_FIRST = 0x21
PEPPER_LAST = 0x7E
# Namespace of the server's user ids: uuid5(NAMESPACE_DNS, "users.vorlane").
DEFAULT_USER_NAMESPACE = uuid.UUID("91270568-e166-537f-b4ab-ea94c87164d1")


class CryptoError(Exception):
    """A ciphertext, key or encoding that does not open or parse."""


# ---------------------------------------------------------------- Base64 forms

def b64_std(data):
    return base64.b64encode(data).decode("ascii")


def b64_url(data):
    return base64.urlsafe_b64encode(data).decode("ascii")


def _as_bytes(text):
    if isinstance(text, str):
        try:
            return text.encode("ascii")
        except UnicodeEncodeError as exc:
            raise CryptoError("Base64 text holds non-ASCII characters") from exc
    return bytes(text)


def unb64_std(text):
    """Strict standard Base64 ("+", "/", padding required)."""
    raw = _as_bytes(text)
    if b"-" in raw or b"_" in raw:
        raise CryptoError("not standard Base64")
    try:
        return base64.b64decode(raw, validate=True)
    except (binascii.Error, ValueError) as exc:
        raise CryptoError("not standard Base64") from exc


def unb64_url(text):
    """Strict URL-safe Base64 ("-", "_", padding required)."""
    raw = _as_bytes(text)
    if b"+" in raw or b"/" in raw:
        raise CryptoError("not URL-safe Base64")
    try:
        return base64.b64decode(raw, altchars=b"-_", validate=True)
    except (binascii.Error, ValueError) as exc:
        raise CryptoError("not URL-safe Base64") from exc


def unb64_any(text):
    """Either alphabet, padding required; for hashes that come from outside."""
    try:
        return unb64_std(text)
    except CryptoError:
        return unb64_url(text)


# ------------------------------------------------------------ AES and HMAC

def aes_cbc_encrypt(key, iv, data):
    if len(key) != 32 or len(iv) != 16:
        raise CryptoError("AES-256-CBC needs a 32-byte key and a 16-byte IV")
    padder = padding.PKCS7(128).padder()
    padded = padder.update(data) + padder.finalize()
    enc = Cipher(algorithms.AES(key), modes.CBC(iv)).encryptor()
    return enc.update(padded) + enc.finalize()


def aes_cbc_decrypt(key, iv, data):
    if len(key) != 32 or len(iv) != 16:
        raise CryptoError("AES-256-CBC needs a 32-byte key and a 16-byte IV")
    if not data or len(data) % 16:
        raise CryptoError("CBC ciphertext is not a whole number of blocks")
    dec = Cipher(algorithms.AES(key), modes.CBC(iv)).decryptor()
    padded = dec.update(data) + dec.finalize()
    unpadder = padding.PKCS7(128).unpadder()
    try:
        return unpadder.update(padded) + unpadder.finalize()
    except ValueError as exc:
        raise CryptoError("bad padding") from exc


def hmac16(key, data):
    """HMAC-SHA256 keyed with the first 16 bytes of the key."""
    if len(key) < 16:
        raise CryptoError("HMAC key shorter than 16 bytes")
    return hmac.new(key[:16], data, hashlib.sha256).digest()


# -------------------------------------------------------------- data block

def padded_length(length):
    return 16 * (length // 16 + 1)


def block_encrypt(plaintext, aes_key, hmac_key, iv=FIXED_IV, mac=None):
    """Writes a data block; `mac` replaces the true HMAC (fault injection)."""
    tag = hmac16(hmac_key, plaintext) if mac is None else mac
    return (aes_cbc_encrypt(aes_key, iv, struct.pack("<Q", len(plaintext)))
            + aes_cbc_encrypt(aes_key, iv, plaintext)
            + aes_cbc_encrypt(aes_key, iv, tag))


def block_decrypt(block, aes_key, hmac_key, iv=FIXED_IV):
    """Reads a data block with every length, padding and HMAC check."""
    if len(block) <= 16:
        raise CryptoError("data block of 16 bytes or less")
    length_field = aes_cbc_decrypt(aes_key, iv, block[:16])
    if len(length_field) != 8:
        raise CryptoError("length piece is not 8 bytes")
    (length,) = struct.unpack("<Q", length_field)
    body = padded_length(length)
    if len(block) != 16 + body + 48:
        raise CryptoError("data block length does not match its length piece")
    plaintext = aes_cbc_decrypt(aes_key, iv, block[16:16 + body])
    if len(plaintext) != length:
        raise CryptoError("body length differs from the length piece")
    tag = aes_cbc_decrypt(aes_key, iv, block[16 + body:])
    if len(tag) != 32:
        raise CryptoError("HMAC piece is not 32 bytes")
    if not hmac.compare_digest(tag, hmac16(hmac_key, plaintext)):
        raise CryptoError("HMAC mismatch")
    return plaintext


def session_encrypt(session_key, payload, mac=None):
    """A payload under a session key: AES key = its first 32 bytes, HMAC key = its first 16."""
    if len(session_key) < 32:
        raise CryptoError("session key shorter than 32 bytes")
    return block_encrypt(payload, session_key[:32], session_key, mac=mac)


def session_decrypt(session_key, block):
    if len(session_key) < 32:
        raise CryptoError("session key shorter than 32 bytes")
    return block_decrypt(block, session_key[:32], session_key)


# ------------------------------------------------------------ RSA envelope

def _rsa_wrap(public_key, key):
    return public_key.encrypt(key, asym_padding.PKCS1v15())


def _rsa_unwrap(private_key, wrapped):
    try:
        return private_key.decrypt(wrapped, asym_padding.PKCS1v15())
    except ValueError as exc:
        raise CryptoError("wrapped key does not open") from exc


def seal_parts(public_key, plaintext):
    """(ciphertext, wrapped key, IV): the three parts of a sealed byte string."""
    key = os.urandom(32)
    iv = os.urandom(16)
    return aes_cbc_encrypt(key, iv, plaintext), _rsa_wrap(public_key, key), iv


def open_parts(private_key, ciphertext, wrapped, iv):
    key = _rsa_unwrap(private_key, wrapped)
    if len(key) != 32:
        raise CryptoError("wrapped key is not an AES-256 key")
    return aes_cbc_decrypt(key, iv, ciphertext)


def rsa_seal(public_key, plaintext):
    ciphertext, wrapped, iv = seal_parts(public_key, plaintext)
    return wrapped + iv + ciphertext


def rsa_open(private_key, envelope):
    """Opens an envelope whose wrapped key is 256 bytes (RSA-2048)."""
    if len(envelope) < 272:
        raise CryptoError("envelope shorter than 272 bytes")
    plaintext = open_parts(private_key, envelope[272:], envelope[:256], envelope[256:272])
    if not plaintext:
        raise CryptoError("envelope opens to nothing")
    return plaintext


# -------------------------------------------------------------------- keys

def generate_key():
    # The client uses exponent 15; the library offers only 3 and 65537, and
    # nothing here depends on the exponent.
    return rsa.generate_private_key(public_exponent=65537, key_size=2048)


def public_der(key):
    """SubjectPublicKeyInfo DER of a public or private key."""
    if hasattr(key, "public_key"):
        key = key.public_key()
    return key.public_bytes(serialization.Encoding.DER,
                            serialization.PublicFormat.SubjectPublicKeyInfo)


def private_der(private_key):
    """PKCS#1 RSAPrivateKey DER, the form of the client's user.key."""
    return private_key.private_bytes(serialization.Encoding.DER,
                                     serialization.PrivateFormat.TraditionalOpenSSL,
                                     serialization.NoEncryption())


def load_public_der(der):
    try:
        key = serialization.load_der_public_key(der)
    except (ValueError, TypeError) as exc:
        raise CryptoError("public key DER does not parse") from exc
    if not isinstance(key, rsa.RSAPublicKey):
        raise CryptoError("public key is not RSA")
    return key


def load_private_der(der):
    try:
        key = serialization.load_der_private_key(der, password=None)
    except (ValueError, TypeError) as exc:
        raise CryptoError("private key DER does not parse") from exc
    if not isinstance(key, rsa.RSAPrivateKey):
        raise CryptoError("private key is not RSA")
    return key


def sign_sha256(private_key, data):
    return private_key.sign(data, asym_padding.PKCS1v15(), hashes.SHA256())


def verify_sha256(public_key, signature, data):
    try:
        public_key.verify(signature, data, asym_padding.PKCS1v15(), hashes.SHA256())
        return True
    except Exception:  # InvalidSignature or a malformed signature
        return False


# -------------------------------------------------------------- key hashes

def pk_hash_bytes(spki_der):
    return hashlib.sha256(spki_der).digest()


def pk_hash(spki_der):
    """Canonical text form: URL-safe Base64 with padding."""
    return b64_url(pk_hash_bytes(spki_der))


def normalise_hash(text):
    """Canonical form of a hash given in either alphabet; CryptoError otherwise."""
    if not isinstance(text, str) or not text:
        raise CryptoError("empty key hash")
    raw = unb64_any(text)
    if len(raw) != 32:
        raise CryptoError("key hash is not 32 bytes")
    return b64_url(raw)


def user_id(hash_text, namespace=DEFAULT_USER_NAMESPACE):
    """The server's user id of a key hash: upper-case uuid5 over its standard Base64."""
    return str(uuid.uuid5(namespace, b64_std(unb64_any(hash_text)))).upper()


# ------------------------------------------------------------------ pepper

def check_pepper(value):
    """None when the pepper is well formed, else the reason."""
    if not isinstance(value, str):
        return "pepper is not a string"
    if not PEPPER_MIN <= len(value) <= PEPPER_MAX:
        return "pepper length %d outside %d..%d" % (len(value), PEPPER_MIN, PEPPER_MAX)
    if any(not PEPPER_FIRST <= ord(c) <= PEPPER_LAST for c in value):
        return "pepper holds a character outside '!'..'~'"
    return None


def make_pepper():
    alphabet = "".join(chr(c) for c in range(PEPPER_FIRST, PEPPER_LAST + 1))
    length = secrets.choice(range(PEPPER_MIN, PEPPER_MAX + 1))
    return "".join(secrets.choice(alphabet) for _ in range(length))
