"""Logs a fresh device in at the stand-in server and prints what a multipart upload of a file
needs besides the file: {"udid", "request", "session"}. Usage: upload_envelope.py PORT"""

import json
import os
import sys
import types

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "server"))
from support import Client  # noqa: E402


def main():
    client = Client(types.SimpleNamespace(port=int(sys.argv[1])))
    client.login()
    print(json.dumps({"udid": client.udid, "request": client.request_text({}),
                      "session": client.user_id}))


if __name__ == "__main__":
    main()
