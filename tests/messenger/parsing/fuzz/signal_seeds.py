#!/usr/bin/python3
"""Writes the seed corpora of the service-message fuzz targets from the documents of the tests'
fixture (fixtures/signal_requests.json) and a few more, each behind the flags byte of its target,
with the fixture's placeholders replaced by the names the harness knows ($PEER, $OWN, ...) and by
ids of the harness's stored rows.

    signal_seeds.py <signal corpus folder> <own-device corpus folder>
"""
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
FIXTURE = os.path.join(HERE, "..", "fixtures", "signal_requests.json")
GROUP = "{00000000-0000-0000-0000-0000000000a1}"

# Fixture values -> what the harness stores.
NAMES = {"P": "$PEER", "S": "$PEER", "R": "$PEER", "{group}": GROUP, "C": "s-open",
         "1700000000001": "101", "1700000000002": "101", "1700000000003": "100",
         "1700000000004": "100", "11": "100", "12": "700"}

# Signal target flags: bits 0-2 the sender (0 peer, 1 own, 2 sync, 3 member, 4 stranger,
# 5 other), bit 3 a group item, bit 4 an outgoing copy.
SIGNAL_FLAGS = [0, 1, 3 | 8, 0 | 8, 4, 4 | 8, 0 | 16, 5]
# Own-device target flags: 0 the sync key, 1 an outgoing copy under no contact.
OWN_DEVICE_FLAGS = [0, 1]


def renamed(value):
    if isinstance(value, dict):
        return {NAMES.get(k, k): renamed(v) for k, v in value.items()}
    if isinstance(value, list):
        return [renamed(v) for v in value]
    if isinstance(value, str):
        return NAMES.get(value, value)
    return value


def request(fields):
    return {"request": dict({"messageid": "9", "sendtime": "2023-11-14 22:12:00.000"}, **fields),
            "requestId": 0}


def more_requests():
    notice = json.dumps({"action": "leave", "actor": "$STRANGER", "target": "$STRANGER"},
                        separators=(",", ":"))
    invite = json.dumps({"action": "invite", "actor": "$PEER", "actor_name": "a",
                         "target": "$MEMBER", "target_name": "b"}, separators=(",", ":"))
    # Under the id of the member's stored group message, in the member's name.
    forged = json.dumps({"action": "leave", "actor": "$MEMBER", "target": "$MEMBER"},
                        separators=(",", ":"))
    return [
        request({"requestType": "read", "messageid": "100"}),
        request({"requestType": "PACKREADTIMESTAMPED", "messageids": {"100": "x", "301": "y"}}),
        request({"requestType": "message", "systemType": 9, "body": notice}),
        request({"requestType": "message", "systemType": 9, "body": invite,
                 "expirationInterval": -1}),
        request({"requestType": "message", "systemType": 9, "messageid": "100", "body": forged}),
        request({"requestType": "message", "systemType": 7, "replymessageid": 100}),
        request({"requestType": "message", "systemType": 6, "replymessageid": "301",
                 "body": "edited", "expirationInterval": -1}),
        request({"requestType": "message", "systemType": 1, "body": "hello",
                 "replymessageid": "100", "silent": False, "expirationInterval": 30}),
    ]


def more_own_device():
    return [
        {"type": "contact_update", "sendTime": 1, "contact": {"pkHash": "$OWN", "name": "me"}},
        {"type": "contact_add", "contact": {"pkHash": "$STRANGER", "organization": None}},
        {"type": "delete_message_self", "messages": ["100", 301, "700"]},
        {"type": "clear_chat", "peer": "$OWN", "time": 1700000000000},
        {"type": "call", "messageId": 800, "callId": "s-done", "peer": "$PEER",
         "startTime": 1699999940000, "endTime": 1699999950000, "incoming": False},
        {"type": "call", "messageId": 700, "callId": "s-new", "peer": "$OTHER",
         "startTime": 1699999940000, "endTime": 1699999940000, "incoming": True},
        {"type": "quick_call_answer", "message": {"remoteMessageId": 100, "from": "$PEER",
                                                  "text": "later", "incoming": False}},
        {"type": "friend_request_accepted", "remoteMessageId": "300", "from": "$MEMBER",
         "sendTime": "700"},
    ]


def write(folder, name, flags, document):
    os.makedirs(folder, exist_ok=True)
    text = json.dumps(document, separators=(",", ":"), ensure_ascii=False).encode()
    with open(os.path.join(folder, name), "wb") as seed:
        seed.write(bytes([flags]) + text)


def main():
    signal_folder, own_folder = sys.argv[1:3]
    with open(FIXTURE, encoding="utf-8") as fixture:
        documents = [renamed(d) for d in json.load(fixture).values()]
    requests = [d for d in documents if "request" in d] + more_requests()
    own_device = [d for d in documents if "request" not in d] + more_own_device()
    for i, document in enumerate(requests):
        for flags in SIGNAL_FLAGS:
            write(signal_folder, "seed-%d-%d" % (i, flags), flags, document)
    for i, document in enumerate(own_device):
        for flags in OWN_DEVICE_FLAGS:
            write(own_folder, "seed-%d-%d" % (i, flags), flags, document)


if __name__ == "__main__":
    main()
