#!/usr/bin/python3
"""Builds fetched message items for the parser tests, independently of the client's own code.

  message_items.py keys <folder>   writes user.key, userpub.key and sync.key (DER) into the folder
                                   and prints {"own", "sync", "peer", "group"}: the key hashes in
                                   standard Base64, and the group's private key as URL-safe Base64
                                   DER (group.key and other.key are kept in the folder too)
  message_items.py serve           reads one request per line, {"folder": <folder of the keys>,
                                   "items": [...]} with items {"key": "own" | "sync" | "group" |
                                   "other", "document": <JSON> or "raw": <text>, "chunks": [hex],
                                   "truncate": <bytes kept of the packet>}, and answers each with
                                   one line: the JSON list of the Base64 text of each item's
                                   envelope, or {"error": <why>}; stops at the end of its input

The packet: [1: N = chunks + 1][4 x N: start offsets, little-endian][compact JSON][chunks], the
offsets counted from the packet's start. The envelope: [256: RSA PKCS#1 v1.5 wrapped AES key]
[16: IV][AES-256-CBC ciphertext, PKCS#7 padding].
"""

import base64
import hashlib
import json
import os
import struct
import sys
import traceback

from cryptography.hazmat.primitives import padding as sym_padding, serialization
from cryptography.hazmat.primitives.asymmetric import padding, rsa
from cryptography.hazmat.primitives.ciphers import Cipher, algorithms, modes

NAMES = ("user", "sync", "group", "other")


def key_hash(private):
    der = private.public_key().public_bytes(serialization.Encoding.DER,
                                            serialization.PublicFormat.SubjectPublicKeyInfo)
    return base64.b64encode(hashlib.sha256(der).digest()).decode()


def private_der(private):
    return private.private_bytes(serialization.Encoding.DER,
                                 serialization.PrivateFormat.TraditionalOpenSSL,
                                 serialization.NoEncryption())


def write_keys(folder):
    keys = {name: rsa.generate_private_key(public_exponent=65537, key_size=2048) for name in NAMES}
    for name in NAMES:
        with open(os.path.join(folder, name + ".key"), "wb") as out:
            out.write(private_der(keys[name]))
    with open(os.path.join(folder, "userpub.key"), "wb") as out:
        out.write(keys["user"].public_key().public_bytes(
            serialization.Encoding.DER, serialization.PublicFormat.SubjectPublicKeyInfo))
    peer = base64.b64encode(os.urandom(32)).decode()
    print(json.dumps({"own": key_hash(keys["user"]), "sync": key_hash(keys["sync"]), "peer": peer,
                      "group": base64.urlsafe_b64encode(private_der(keys["group"])).decode()}))


def packet(document, chunks):
    parts = [document] + chunks
    offset = 1 + 4 * len(parts)
    offsets = []
    for part in parts:
        offsets.append(offset)
        offset += len(part)
    return bytes([len(parts)]) + b"".join(struct.pack("<I", o) for o in offsets) + b"".join(parts)


def seal(public, plain):
    key, iv = os.urandom(32), os.urandom(16)
    padder = sym_padding.PKCS7(128).padder()
    padded = padder.update(plain) + padder.finalize()
    encryptor = Cipher(algorithms.AES(key), modes.CBC(iv)).encryptor()
    body = encryptor.update(padded) + encryptor.finalize()
    return public.encrypt(key, padding.PKCS1v15()) + iv + body


def load_keys(folder, cache):
    """The folder's keys. A key file read before is not parsed again: every test's folder holds
    copies of the same few keys, and parsing one checks the key whole (about 0.06 s)."""
    keys = {}
    for name in NAMES:
        with open(os.path.join(folder, name + ".key"), "rb") as source:
            der = source.read()
        if der not in cache:
            cache[der] = serialization.load_der_private_key(der, None)
        keys[name] = cache[der]
    keys["own"] = keys["user"]
    return keys


def seal_items(keys, items):
    sealed = []
    for item in items:
        if "raw" in item:
            document = item["raw"].encode()
        else:
            document = json.dumps(item["document"], separators=(",", ":")).encode()
        packed = packet(document, [bytes.fromhex(c) for c in item.get("chunks", [])])
        if item.get("truncate") is not None:
            packed = packed[:item["truncate"]]
        envelope = seal(keys[item.get("key", "own")].public_key(), packed)
        sealed.append(base64.b64encode(envelope).decode())
    return sealed


def serve():
    cache = {}
    for line in iter(sys.stdin.readline, ""):
        try:
            request = json.loads(line)
            answer = seal_items(load_keys(request["folder"], cache), request["items"])
        except Exception:  # whatever went wrong is this request's failure, told to the test
            answer = {"error": traceback.format_exc()}
        sys.stdout.write(json.dumps(answer, separators=(",", ":")) + "\n")
        sys.stdout.flush()


if __name__ == "__main__":
    if sys.argv[1:2] == ["keys"] and len(sys.argv) == 3:
        write_keys(sys.argv[2])
    elif sys.argv[1:] == ["serve"]:
        serve()
    else:
        sys.exit(__doc__)
