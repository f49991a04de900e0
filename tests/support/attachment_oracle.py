#!/usr/bin/python3
"""Opens a stored encrypted attachment file with python3-cryptography alone.

Usage: attachment_oracle.py <encrypted file> <aes key> <iv> <hmac key> (keys in standard
Base64). The file is [CBC(8-byte little-endian size)][CBC(content)][CBC(HMAC-SHA256 of the
content under the first 16 HMAC key bytes)], each a PKCS#7-padded CBC run from the IV. Prints
the SHA-256 of the content in hex; exits 1 with the reason when the file does not open.
"""

import base64
import hashlib
import hmac
import struct
import sys

from cryptography.hazmat.primitives import padding
from cryptography.hazmat.primitives.ciphers import Cipher, algorithms, modes


def cbc_decrypt(key, iv, data):
    decryptor = Cipher(algorithms.AES(key), modes.CBC(iv)).decryptor()
    unpadder = padding.PKCS7(128).unpadder()
    return unpadder.update(decryptor.update(data) + decryptor.finalize()) + unpadder.finalize()


def main():
    path, key, iv, mac_key = sys.argv[1], *(base64.b64decode(v) for v in sys.argv[2:5])
    with open(path, "rb") as handle:
        block = handle.read()
    length = struct.unpack("<Q", cbc_decrypt(key, iv, block[:16]))[0]
    body = 16 * (length // 16 + 1)
    if len(block) != 16 + body + 48:
        sys.exit("the file's size does not match its length field")
    plain = cbc_decrypt(key, iv, block[16:16 + body])
    mac = cbc_decrypt(key, iv, block[16 + body:])
    if len(plain) != length or not hmac.compare_digest(
            mac, hmac.new(mac_key[:16], plain, hashlib.sha256).digest()):
        sys.exit("MAC mismatch")
    print(hashlib.sha256(plain).hexdigest())


if __name__ == "__main__":
    main()
