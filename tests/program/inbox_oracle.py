#!/usr/bin/python3
"""Opens what the stand-in server holds for two accounts with the server's own crypto.

Reads {"receiver_inbox", "sender_inbox" (the control interface's item lists), "receiver_key",
"sender_key" (PKCS#1 DER files), "sender_hash", "receiver_hash"} on standard input and prints
{"received", "own_copies", "unopened", "different"}: the receiver's items from the sender, the
sender's own-device copies of posts to the receiver, the copies that do not open with their
owner's key, and the pairs (in posting order) whose opened packets differ.
"""

import json
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "server"))

from vorlane_server import crypto  # noqa: E402


def opened(items, key):
    out, unopened = [], 0
    for item in items:
        try:
            out.append(crypto.rsa_open(key, crypto.unb64_std(item["message"])))
        except crypto.CryptoError:
            unopened += 1
            out.append(None)
    return out, unopened


def main():
    spec = json.load(sys.stdin)
    with open(spec["receiver_key"], "rb") as handle:
        receiver_key = crypto.load_private_der(handle.read())
    with open(spec["sender_key"], "rb") as handle:
        sender_key = crypto.load_private_der(handle.read())
    received = [i for i in spec["receiver_inbox"]
                if i["from"] == spec["sender_hash"] and not i["outgoing"]]
    own = [i for i in spec["sender_inbox"] if i["from"] == spec["receiver_hash"] and i["outgoing"]]
    plain_received, bad_received = opened(received, receiver_key)
    plain_own, bad_own = opened(own, sender_key)
    different = sum(1 for a, b in zip(plain_received, plain_own) if a is None or a != b)
    json.dump({"received": len(received), "own_copies": len(own),
               "unopened": bad_received + bad_own, "different": different}, sys.stdout)
    return 0


if __name__ == "__main__":
    sys.exit(main())
