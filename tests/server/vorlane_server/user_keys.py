"""Key pairs for the users the control interface makes.

Making a 2048-bit pair takes a third of a second, and some tests make a hundred users: the pairs
come from user_keys.txt, each once per server process, and are made anew after the last one.
"""

import base64
import os

from . import crypto

_PATH = os.path.join(os.path.dirname(os.path.abspath(__file__)), "user_keys.txt")


class UserKeys:
    def __init__(self, path=_PATH):
        self._path = path
        self._pairs = None
        self._given = 0

    def _read(self):
        pairs = []
        with open(self._path, encoding="ascii") as f:
            for line in f:
                if line.strip() and not line.startswith("#"):
                    private_b64, public_b64 = line.split()
                    pairs.append((base64.b64decode(private_b64), base64.b64decode(public_b64)))
        return pairs

    def next_pair(self):
        """(PKCS#1 private DER, SubjectPublicKeyInfo DER) that no earlier user of this process has."""
        if self._pairs is None:
            self._pairs = self._read()
        self._given += 1
        if self._given <= len(self._pairs):
            return self._pairs[self._given - 1]
        key = crypto.generate_key()
        return crypto.private_der(key), crypto.public_der(key)
