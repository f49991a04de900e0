#!/usr/bin/python3
"""The stand-in server's wire crypto as a command line tool, for cross-checks.

  block-encrypt --key HEX       stdin plaintext -> stdout data block (session key form)
  block-decrypt --key HEX       stdin data block -> stdout plaintext; exit 1 when it does not open
  seal --public-key FILE        stdin plaintext -> stdout RSA envelope (FILE: SubjectPublicKeyInfo DER)
  open --private-key FILE       stdin RSA envelope -> stdout plaintext (FILE: PKCS#1 RSAPrivateKey DER)
  pkhash --public-key FILE      prints the canonical key hash (URL-safe Base64)
  user-id [--namespace U] -- HASH  prints the server's user id of a key hash ("--" lets a
                                  URL-safe hash start with "-")
"""

import argparse
import os
import sys
import uuid

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from vorlane_server import crypto  # noqa: E402


def read_file(path):
    with open(path, "rb") as handle:
        return handle.read()


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    sub = parser.add_subparsers(dest="command", required=True)
    for name in ("block-encrypt", "block-decrypt"):
        sub.add_parser(name).add_argument("--key", required=True)
    sub.add_parser("seal").add_argument("--public-key", required=True)
    sub.add_parser("open").add_argument("--private-key", required=True)
    sub.add_parser("pkhash").add_argument("--public-key", required=True)
    user = sub.add_parser("user-id")
    user.add_argument("hash")
    user.add_argument("--namespace", default=str(crypto.DEFAULT_USER_NAMESPACE))
    args = parser.parse_args()

    try:
        if args.command in ("block-encrypt", "block-decrypt"):
            key = bytes.fromhex(args.key)
            data = sys.stdin.buffer.read()
            out = (crypto.session_encrypt(key, data) if args.command == "block-encrypt"
                   else crypto.session_decrypt(key, data))
        elif args.command == "seal":
            public = crypto.load_public_der(read_file(args.public_key))
            out = crypto.rsa_seal(public, sys.stdin.buffer.read())
        elif args.command == "open":
            private = crypto.load_private_der(read_file(args.private_key))
            out = crypto.rsa_open(private, sys.stdin.buffer.read())
        elif args.command == "pkhash":
            out = crypto.pk_hash(read_file(args.public_key)).encode() + b"\n"
        else:
            out = crypto.user_id(args.hash, uuid.UUID(args.namespace)).encode() + b"\n"
    except (crypto.CryptoError, ValueError, OSError) as exc:
        print("crypto_tool: %s" % exc, file=sys.stderr)
        return 1
    sys.stdout.buffer.write(out)
    return 0


if __name__ == "__main__":
    sys.exit(main())
