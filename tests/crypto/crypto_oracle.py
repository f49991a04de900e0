#!/usr/bin/python3
"""Independent implementation of the engine's formats for the crypto tests.

Reads a JSON array of requests from stdin and writes a JSON array of answers, one per request,
in order. Binary values travel as lowercase hex. Built only on python3-cryptography and
python3-asn1crypto, never on the code under test.
"""

import base64
import datetime
import hashlib
import hmac
import json
import os
import struct
import sys

from asn1crypto import algos, keys as asn1_keys, x509
from cryptography.hazmat.primitives import hashes, padding as sym_padding, serialization
from cryptography.hazmat.primitives.asymmetric import padding, rsa
from cryptography.hazmat.primitives.ciphers import Cipher, algorithms, modes

FIXED_IV = b"9031269051790462"


def unhex(value):
    return bytes.fromhex(value or "")


def cbc_encrypt(key, iv, data):
    padder = sym_padding.PKCS7(128).padder()
    padded = padder.update(data) + padder.finalize()
    encryptor = Cipher(algorithms.AES(key), modes.CBC(iv)).encryptor()
    return encryptor.update(padded) + encryptor.finalize()


def cbc_decrypt(key, iv, data):
    decryptor = Cipher(algorithms.AES(key), modes.CBC(iv)).decryptor()
    padded = decryptor.update(data) + decryptor.finalize()
    unpadder = sym_padding.PKCS7(128).unpadder()
    return unpadder.update(padded) + unpadder.finalize()


def mac_of(hmac_key, data):
    return hmac.new(hmac_key[:16], data, hashlib.sha256).digest()


def data_block(key, hmac_key, iv, plain, length_field=None, mac=None):
    length = len(plain) if length_field is None else length_field
    return (cbc_encrypt(key, iv, struct.pack("<Q", length)) + cbc_encrypt(key, iv, plain)
            + cbc_encrypt(key, iv, mac_of(hmac_key, plain) if mac is None else mac))


def open_data_block(key, hmac_key, iv, block):
    length = struct.unpack("<Q", cbc_decrypt(key, iv, block[:16]))[0]
    body_size = 16 * (length // 16 + 1)
    if len(block) != 16 + body_size + 48:
        raise ValueError("block size does not match its length field")
    plain = cbc_decrypt(key, iv, block[16:16 + body_size])
    mac = cbc_decrypt(key, iv, block[16 + body_size:])
    if len(plain) != length or not hmac.compare_digest(mac, mac_of(hmac_key, plain)):
        raise ValueError("MAC mismatch")
    return plain


def public_key(der):
    return serialization.load_der_public_key(der)


def private_key(der):
    return serialization.load_der_private_key(der, None)


def seal(public_der, plain):
    key, iv = os.urandom(32), os.urandom(16)
    wrapped = public_key(public_der).encrypt(key, padding.PKCS1v15())
    return wrapped, iv, cbc_encrypt(key, iv, plain)


def open_envelope(private_der, envelope):
    key = private_key(private_der).decrypt(envelope[:256], padding.PKCS1v15())
    return cbc_decrypt(key, envelope[256:272], envelope[272:])


def pkcs1_private(der):
    # The PKCS#1 structure loads strictly as RSAPrivateKey; a PKCS#8 one does not.
    try:
        parsed = asn1_keys.RSAPrivateKey.load(der, strict=True)
        return parsed["version"].native == "two-prime"
    except Exception:
        return False


def certificate_fields(der):
    cert = x509.Certificate.load(der, strict=True)
    tbs = cert["tbs_certificate"]
    validity = tbs["validity"]
    not_before = validity["not_before"].native
    not_after = validity["not_after"].native
    spki = tbs["subject_public_key_info"].dump()
    signature_ok = True
    try:
        public_key(spki).verify(cert["signature_value"].native, tbs.dump(), padding.PKCS1v15(),
                                hashes.SHA256())
    except Exception:
        signature_ok = False
    return {
        "version": tbs["version"].native,
        "serial": tbs["serial_number"].native,
        "issuer_empty": len(tbs["issuer"].chosen) == 0,
        "subject_empty": len(tbs["subject"].chosen) == 0,
        "extensions": tbs["extensions"].native is not None,
        "signature_algorithm": cert["signature_algorithm"]["algorithm"].native,
        "tbs_signature_algorithm": tbs["signature"]["algorithm"].native,
        "not_before": int(not_before.timestamp()),
        "lifetime": int((not_after - not_before).total_seconds()),
        "now": int(datetime.datetime.now(datetime.timezone.utc).timestamp()),
        "public_key": spki.hex(),
        "signature_valid": signature_ok,
        "signature": cert["signature_value"].native.hex(),
    }


def answer(request):
    op = request["op"]
    if op == "data_block":
        return {"block": data_block(unhex(request["key"]), unhex(request["hmac_key"]),
                                    unhex(request.get("iv")) or FIXED_IV, unhex(request["plain"]),
                                    int(request["length_field"]) if "length_field" in request
                                    else None,
                                    unhex(request["mac"]) if "mac" in request else None).hex()}
    if op == "open_data_block":
        return {"plain": open_data_block(unhex(request["key"]), unhex(request["hmac_key"]),
                                         unhex(request.get("iv")) or FIXED_IV,
                                         unhex(request["block"])).hex()}
    if op == "hmac":
        return {"mac": mac_of(unhex(request["key"]), unhex(request["data"])).hex()}
    if op == "ctr":
        encryptor = Cipher(algorithms.AES(unhex(request["key"])),
                           modes.CTR(unhex(request["iv"]))).encryptor()
        return {"out": (encryptor.update(unhex(request["data"])) + encryptor.finalize()).hex()}
    if op == "keygen":
        key = rsa.generate_private_key(public_exponent=65537, key_size=request.get("bits", 2048))
        return {
            "private_der": key.private_bytes(serialization.Encoding.DER,
                                             serialization.PrivateFormat.TraditionalOpenSSL,
                                             serialization.NoEncryption()).hex(),
            "public_der": key.public_key().public_bytes(
                serialization.Encoding.DER,
                serialization.PublicFormat.SubjectPublicKeyInfo).hex(),
        }
    if op == "key_numbers":
        if "private_der" in request:
            der = unhex(request["private_der"])
            numbers = private_key(der).public_key().public_numbers()
            return {"bits": numbers.n.bit_length(), "e": numbers.e, "pkcs1": pkcs1_private(der)}
        numbers = public_key(unhex(request["public_der"])).public_numbers()
        return {"bits": numbers.n.bit_length(), "e": numbers.e}
    if op == "public_of":
        return {"public_der": private_key(unhex(request["private_der"])).public_key().public_bytes(
            serialization.Encoding.DER, serialization.PublicFormat.SubjectPublicKeyInfo).hex()}
    if op == "pkhash":
        digest = hashlib.sha256(unhex(request["public_der"])).digest()
        return {"standard": base64.b64encode(digest).decode(),
                "urlsafe": base64.urlsafe_b64encode(digest).decode()}
    if op == "seal":
        wrapped, iv, ciphertext = seal(unhex(request["public_der"]), unhex(request["plain"]))
        return {"envelope": (wrapped + iv + ciphertext).hex()}
    if op == "wrap_key_material":
        wrapped, iv, ciphertext = seal(unhex(request["public_der"]), unhex(request["plain"]))
        return {"encrypted": ciphertext.hex(), "wrapped_key": wrapped.hex(), "iv": iv.hex()}
    if op == "open":
        return {"plain": open_envelope(unhex(request["private_der"]),
                                       unhex(request["envelope"])).hex()}
    if op == "sign":
        return {"signature": private_key(unhex(request["private_der"])).sign(
            unhex(request["data"]), padding.PKCS1v15(), hashes.SHA256()).hex()}
    if op == "verify":
        try:
            public_key(unhex(request["public_der"])).verify(
                unhex(request["signature"]), unhex(request["data"]), padding.PKCS1v15(),
                hashes.SHA256())
            return {"valid": True}
        except Exception:
            return {"valid": False}
    if op == "certificate":
        return certificate_fields(unhex(request["der"]))
    if op == "digest_info":
        info = algos.DigestInfo.load(unhex(request["der"]), strict=True)
        return {"algorithm": info["digest_algorithm"]["algorithm"].native,
                "digest": info["digest"].native.hex()}
    if op == "pack_message":
        document = json.loads(request["json"]) if request["json"] else None
        part0 = b"" if document is None else json.dumps(
            document, separators=(",", ":"), sort_keys=True, ensure_ascii=False).encode()
        parts = [part0] + [unhex(chunk) for chunk in request["chunks"]]
        offsets, position = [], 1 + 4 * len(parts)
        for part in parts:
            offsets.append(position)
            position += len(part)
        return {"packed": (struct.pack("<B", len(parts)) + struct.pack("<%dI" % len(parts), *offsets)
                           + b"".join(parts)).hex()}
    if op == "session_packet":
        user_keys, transport_keys = unhex(request["user_keys"]), unhex(request["transport_keys"])
        packet = unhex(request["packet"])
        payload = open_data_block(user_keys[:32], user_keys[48:64], FIXED_IV, packet[:-16])
        packet_id = cbc_decrypt(transport_keys[:32], transport_keys[32:48], packet[-16:])
        return {"payload": payload.hex(), "id": packet_id.hex()}
    raise ValueError("unknown op " + op)


def main():
    answers = []
    for request in json.load(sys.stdin):
        try:
            answers.append(answer(request))
        except Exception as error:  # the test reads the reason
            answers.append({"error": "%s: %s" % (type(error).__name__, error)})
    json.dump(answers, sys.stdout)


if __name__ == "__main__":
    main()
