#!/usr/bin/python3
"""Makes the snapshot a main device hands to a desktop it links, written from the format alone.

A full snapshot is a zip archive of "database_snapshot.sqlite3" (table Current_user_creds with
encryption_mode, password_strength, general_password), "main.cr" (three data blocks under the
PBKDF2 key of the user's password: aesKey, iv, hmacKey) and "up2p.cr" (the certificate under the
fixed certificate key, then the private key under aesKey/hmacKey). A keys-only snapshot holds
"private" and "certificate" as they are. A data block is [16: 8-byte little-endian length L]
[16 * (L // 16 + 1): body][48: HMAC-SHA256 of the body keyed with the first 16 bytes of the
HMAC key], each part AES-256-CBC with PKCS#7 under the fixed IV.

    make_snapshot.py --out FILE --iv DIGITS --cert-key DIGITS --private-key DER
                     --certificate DER [--password P] [--strength 0|1|2] [--mode 0|2]
                     [--general-password P] [--archive none|zipcrypto|aes]
                     [--archive-password P] [--keys-only] [--omit ENTRY] [--truncate ENTRY]
                     [--extra NAME=TEXT] [--damage ENTRY] [--database FILE | --bare-database]

--archive none writes the zip with Python's zipfile (any entry name, also hostile ones; an entry
named by --damage is stored and one byte of it changed afterwards, so that its CRC fails);
zipcrypto uses `zip -P`, aes uses `7z -mem=AES256`. The snapshot database holds every table a
desktop imports, empty but the own user (main_device_db.py), whose key hash is that of the
handed-over private key; --database takes a database that main_device_db.py wrote instead,
--bare-database only the table Current_user_creds.
Prints {"out": FILE}.
"""

import argparse
import hashlib
import hmac
import json
import os
import sqlite3
import struct
import subprocess
import sys
import tempfile
import zipfile

import main_device_db

from cryptography.hazmat.primitives import padding, serialization
from cryptography.hazmat.primitives.ciphers import Cipher, algorithms, modes

ROUNDS = 4000


def cbc(data, key, iv):
    padder = padding.PKCS7(128).padder()
    padded = padder.update(data) + padder.finalize()
    encryptor = Cipher(algorithms.AES(key), modes.CBC(iv)).encryptor()
    return encryptor.update(padded) + encryptor.finalize()


def data_block(body, aes_key, hmac_key, iv):
    mac = hmac.new(hmac_key[:16], body, hashlib.sha256).digest()
    return (cbc(struct.pack("<Q", len(body)), aes_key, iv) + cbc(body, aes_key, iv)
            + cbc(mac, aes_key, iv))


def password_key(password):
    return hashlib.pbkdf2_hmac("sha256", password.encode("utf-8"), b"", ROUNDS, 32)


def snapshot_database(path, args):
    if args.bare_database:
        db = sqlite3.connect(path)
        db.execute("CREATE TABLE Current_user_creds (id INTEGER PRIMARY KEY,"
                   " encryption_mode INTEGER, password_strength INTEGER, general_password TEXT)")
        db.execute("INSERT INTO Current_user_creds (encryption_mode, password_strength,"
                   " general_password) VALUES (?, ?, ?)",
                   (args.mode, args.strength, args.general_password))
        db.commit()
        db.close()
        return
    if args.database:
        with open(args.database, "rb") as source, open(path, "wb") as target:
            target.write(source.read())
    else:
        # The main device names its own user by the hash of the key it hands over.
        with open(args.private_key, "rb") as f:
            key = serialization.load_der_private_key(f.read(), password=None)
        public = key.public_key().public_bytes(serialization.Encoding.DER,
                                               serialization.PublicFormat.SubjectPublicKeyInfo)
        main_device_db.build(path, 0, 0, 0, 0, set(), True, hashlib.sha256(public).digest())
    db = sqlite3.connect(path)
    db.execute("UPDATE Current_user_creds SET encryption_mode = ?, password_strength = ?,"
               " general_password = ?", (args.mode, args.strength, args.general_password))
    db.commit()
    db.close()


def write_entries(args, folder):
    """The entry files in folder; returns their names in archive order."""
    with open(args.private_key, "rb") as f:
        private_key = f.read()
    with open(args.certificate, "rb") as f:
        certificate = f.read()
    files = {}
    if args.keys_only:
        files["private"] = private_key
        files["certificate"] = certificate
    else:
        iv = args.iv.encode("ascii")
        cert_key = args.cert_key.encode("ascii")
        key = password_key(args.password)
        aes_key, inner_iv, hmac_key = os.urandom(32), os.urandom(16), os.urandom(32)
        files["main.cr"] = b"".join(data_block(part, key, key, iv)
                                    for part in (aes_key, inner_iv, hmac_key))
        files["up2p.cr"] = (data_block(certificate, cert_key, cert_key, iv)
                            + data_block(private_key, aes_key, hmac_key, iv))
        db_path = os.path.join(folder, "database_snapshot.sqlite3")
        snapshot_database(db_path, args)
        with open(db_path, "rb") as f:
            files["database_snapshot.sqlite3"] = f.read()
    for name in args.omit:
        files.pop(name, None)
    for name in args.truncate:
        files[name] = files[name][:len(files[name]) // 2]
    for item in args.extra:
        name, _, text = item.partition("=")
        files[name] = text.encode("utf-8")
    return files


def main(argv=None):
    parser = argparse.ArgumentParser(prog="make_snapshot.py")
    parser.add_argument("--out", required=True)
    parser.add_argument("--iv", required=True)
    parser.add_argument("--cert-key", required=True)
    parser.add_argument("--private-key", required=True)
    parser.add_argument("--certificate", required=True)
    parser.add_argument("--password", default="")
    parser.add_argument("--strength", type=int, choices=(0, 1, 2), default=0)
    parser.add_argument("--mode", type=int, default=0)
    parser.add_argument("--general-password", default="")
    parser.add_argument("--archive", choices=("none", "zipcrypto", "aes"), default="aes")
    parser.add_argument("--archive-password", default="")
    parser.add_argument("--keys-only", action="store_true")
    parser.add_argument("--omit", action="append", default=[])
    parser.add_argument("--truncate", action="append", default=[])
    parser.add_argument("--extra", action="append", default=[])
    parser.add_argument("--damage", action="append", default=[])
    parser.add_argument("--database", default="")
    parser.add_argument("--bare-database", action="store_true")
    args = parser.parse_args(argv)
    if len(args.iv) != 16 or len(args.cert_key) != 32:
        sys.exit("the IV is 16 digits, the certificate key 32")

    out = os.path.abspath(args.out)
    if os.path.exists(out):
        os.remove(out)
    with tempfile.TemporaryDirectory() as work:
        files = write_entries(args, work)
        if args.archive == "none":
            with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as archive:
                for name, data in files.items():
                    archive.writestr(name, data, zipfile.ZIP_STORED if name in args.damage
                                     else zipfile.ZIP_DEFLATED)
                offsets = {info.filename: info.header_offset for info in archive.infolist()}
            for name in args.damage:
                with open(out, "r+b") as f:
                    f.seek(offsets[name] + 26)
                    name_length, extra_length = struct.unpack("<HH", f.read(4))
                    f.seek(offsets[name] + 30 + name_length + extra_length + len(files[name]) // 2)
                    byte = f.read(1)
                    f.seek(-1, os.SEEK_CUR)
                    f.write(bytes([byte[0] ^ 0xFF]))
        else:
            staged = os.path.join(work, "entries")
            os.mkdir(staged)
            for name, data in files.items():
                with open(os.path.join(staged, name), "wb") as f:
                    f.write(data)
            names = list(files)
            if args.archive == "zipcrypto":
                command = ["zip", "-q", "-P", args.archive_password, out] + names
            else:
                command = ["7z", "a", "-tzip", "-mem=AES256", "-p" + args.archive_password,
                           "-bd", "-bso0", "-bsp0", out] + names
            subprocess.run(command, cwd=staged, check=True, stdin=subprocess.DEVNULL)
    print(json.dumps({"out": out}))


if __name__ == "__main__":
    main()
