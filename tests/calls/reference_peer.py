#!/usr/bin/env python3
"""A reference peer of a one-to-one call, for tests: the other party of a call session.

Usage:
    /usr/bin/python3 reference_peer.py --url http://127.0.0.1:N --session S
        --role initiator|receiver --fingerprint HASH

It speaks the call signalling of a one-to-one call over nginx with nchan: it publishes
on the channel "<S>-<role>" through a WebSocket to /pub and reads the other role's channel
through a WebSocket to /sub with the subprotocol "ws+meta.nchan". Every message is an
envelope {"request": {...}} in compact JSON, sent as a binary WebSocket message, with a
fresh random signed 32-bit "id". Session descriptions are real ones made by aiortc (audio,
host candidates only, no STUN server), and every candidate line of a description is also
sent as a "candidate" request.

The peer keeps the rules a session follows on receipt: frames stamped before the last
renegotiation request are dropped, a receiver ignores everything but "pickup" until it was
picked up, requests of an older generation ("connectionId") are dropped and a newer one
is adopted, and repeated ids are dropped.

As receiver it waits for the command "accept", then asks the initiator to renegotiate
({"slave": true, "video": true}); it answers each offer of the current generation. As
initiator it offers generation 1 at once; on the receiver's renegotiation request it sends
pickup, its contact (fingerprint HASH) and the offer of the next generation, and applies
the answer of that generation.

Protocol with the test, one JSON object per line:
    stdout: {"event": "ready"} once both sockets are open, then
            {"event": "received", "request": {...}} for every request that passed the rules,
            {"event": "sent", "request": {...}} for every request it published,
            {"event": "answerApplied", "connectionId": N} (initiator),
            {"event": "offer"|"answer", "sdp": "..."} for the commands below,
            {"event": "error", "text": "..."}.
    stdin:  {"cmd": "accept"}, {"cmd": "hangup"} (endCall), {"cmd": "busy"} (userBusy),
            {"cmd": "contact", "fingerprint": HASH},
            {"cmd": "makeOffer"} and {"cmd": "makeAnswer", "sdp": OFFER}: descriptions from
            a peer connection of their own, for the test's stand-in of the call page.
It stops when its standard input closes.
"""

import argparse
import asyncio
import json
import os
import struct
import sys
import time

import websockets
from aiortc import RTCConfiguration, RTCPeerConnection, RTCSessionDescription
from aiortc.mediastreams import AudioStreamTrack
from aiortc.sdp import candidate_from_sdp


def say(obj):
    print(json.dumps(obj), flush=True)


def new_id():
    return struct.unpack("<i", os.urandom(4))[0]


def new_connection():
    return RTCPeerConnection(RTCConfiguration(iceServers=[]))


async def local_description(pc, make):
    await pc.setLocalDescription(await make())
    return pc.localDescription.sdp


async def make_offer():
    pc = new_connection()
    pc.addTrack(AudioStreamTrack())
    sdp = await local_description(pc, pc.createOffer)
    await pc.close()
    return sdp


async def make_answer(offer):
    pc = new_connection()
    await pc.setRemoteDescription(RTCSessionDescription(offer, "offer"))
    sdp = await local_description(pc, pc.createAnswer)
    await pc.close()
    return sdp


def candidate_requests(sdp, connection_id):
    """One "candidate" request per candidate line, with the mid and index of its section."""
    requests = []
    index, mid = -1, ""
    for line in sdp.splitlines():
        if line.startswith("m="):
            index += 1
            mid = ""
        elif line.startswith("a=mid:"):
            mid = line[len("a=mid:"):]
        elif line.startswith("a=candidate:"):
            requests.append({"requestType": "candidate", "connectionId": connection_id,
                             "candidate": {"sdpMid": mid, "sdp": line[2:], "sdpMLineIndex": index}})
    return requests


class Peer:
    def __init__(self, args):
        self.args = args
        self.initiator = args.role == "initiator"
        other = "receiver" if self.initiator else "initiator"
        base = args.url.replace("https://", "wss://").replace("http://", "ws://")
        self.pub_url = "%s/pub?session=%s-%s" % (base, args.session, args.role)
        self.sub_url = "%s/sub?session=%s-%s" % (base, args.session, other)
        self.fingerprint = args.fingerprint
        self.pub = None
        self.connection_id = 1
        self.picked_up = False
        self.last_signal_time = 0
        self.seen_ids = set()
        self.pc = None

    async def send(self, request):
        request = dict(request, id=new_id())
        await self.pub.send(json.dumps({"request": request}, separators=(",", ":")).encode())
        say({"event": "sent", "request": request})

    async def send_description(self, sdp):
        await self.send({"requestType": "sdp", "sdp": sdp, "os": "android", "wrtc": "M77",
                         "suffix": "raw", "connectionId": self.connection_id})
        for request in candidate_requests(sdp, self.connection_id):
            await self.send(request)

    async def offer(self):
        if self.pc is not None:
            await self.pc.close()
        self.pc = new_connection()
        self.pc.addTrack(AudioStreamTrack())
        await self.send_description(await local_description(self.pc, self.pc.createOffer))

    async def answer(self, offer):
        if self.pc is not None:
            await self.pc.close()
        self.pc = new_connection()
        await self.pc.setRemoteDescription(RTCSessionDescription(offer, "offer"))
        await self.send_description(await local_description(self.pc, self.pc.createAnswer))

    def passes(self, frame):
        """The receipt rules; returns the request to handle or None."""
        head, _, body = frame.rpartition(b"\n\n")
        first = head.split(b"\n", 1)[0].decode("utf-8", "replace")
        stamp = first[4:].split(":", 1)[0][:10] if first.startswith("id: ") else ""
        stamp = int(stamp) if stamp.isdigit() else 0
        if self.last_signal_time > 0 and stamp < self.last_signal_time:
            return None
        self.last_signal_time = stamp
        try:
            request = json.loads(body)["request"]
            kind = request["requestType"]
        except (ValueError, KeyError, TypeError):
            say({"event": "error", "text": "malformed frame"})
            return None
        if not isinstance(kind, str):
            return None
        if kind == "pickup":
            self.picked_up = True
            self.last_signal_time = 0
            return request
        if not self.initiator and not self.picked_up:
            return None
        generation = request.get("connectionId")
        if isinstance(generation, int):
            if generation < self.connection_id:
                return None
            self.connection_id = generation
        if "id" in request:
            if request["id"] in self.seen_ids:
                return None
            self.seen_ids.add(request["id"])
        return request

    async def handle(self, request):
        say({"event": "received", "request": request})
        kind = request["requestType"]
        if kind == "sdp" and not self.initiator:
            await self.answer(request.get("sdp", ""))
        elif kind == "sdp" and self.initiator and self.pc is not None:
            try:
                await self.pc.setRemoteDescription(RTCSessionDescription(request["sdp"], "answer"))
                say({"event": "answerApplied", "connectionId": request.get("connectionId")})
            except Exception as e:  # aiortc raises plain exceptions for a bad description
                say({"event": "error", "text": "answer not applied: %s" % e})
        elif kind == "candidate" and self.pc is not None and self.pc.remoteDescription:
            candidate = request.get("candidate", {})
            try:
                ice = candidate_from_sdp(candidate["sdp"].split(":", 1)[1])
                ice.sdpMid = candidate.get("sdpMid")
                ice.sdpMLineIndex = candidate.get("sdpMLineIndex")
                await self.pc.addIceCandidate(ice)
            except (KeyError, IndexError, ValueError) as e:
                say({"event": "error", "text": "bad candidate: %s" % e})
        elif kind == "askRenegatiation" and self.initiator:
            self.last_signal_time = int(time.time())
            if request.get("slave"):
                await self.send({"requestType": "pickup"})
                await self.send_contact(self.fingerprint)
                self.connection_id += 1
                await self.offer()

    async def send_contact(self, fingerprint):
        await self.send({"requestType": "contact", "fingerprint": fingerprint,
                         "userSignature": "", "transportSignature": "", "userPublicKey": ""})

    async def command(self, line):
        cmd = json.loads(line)
        name = cmd.get("cmd")
        if name == "accept":
            await self.send({"requestType": "askRenegatiation", "slave": True, "video": True})
            self.last_signal_time = int(time.time())
        elif name == "hangup":
            await self.send({"requestType": "endCall"})
        elif name == "busy":
            await self.send({"requestType": "userBusy"})
        elif name == "contact":
            await self.send_contact(cmd["fingerprint"])
        elif name == "makeOffer":
            say({"event": "offer", "sdp": await make_offer()})
        elif name == "makeAnswer":
            say({"event": "answer", "sdp": await make_answer(cmd["sdp"])})

    async def run(self):
        async with websockets.connect(self.sub_url, subprotocols=["ws+meta.nchan"]) as sub, \
                websockets.connect(self.pub_url) as pub:
            self.pub = pub
            say({"event": "ready"})
            if self.initiator:
                await self.offer()
            reader = asyncio.create_task(self.read(sub))
            loop = asyncio.get_running_loop()
            stdin = asyncio.StreamReader()
            await loop.connect_read_pipe(lambda: asyncio.StreamReaderProtocol(stdin), sys.stdin)
            while True:
                line = await stdin.readline()
                if not line:
                    break
                if line.strip():
                    await self.command(line)
            reader.cancel()
            if self.pc is not None:
                await self.pc.close()

    async def read(self, sub):
        async for frame in sub:
            if isinstance(frame, str):
                frame = frame.encode()
            request = self.passes(frame)
            if request is not None:
                await self.handle(request)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--url", required=True)
    parser.add_argument("--session", required=True)
    parser.add_argument("--role", choices=("initiator", "receiver"), required=True)
    parser.add_argument("--fingerprint", default="")
    args = parser.parse_args()
    try:
        asyncio.run(Peer(args).run())
    except (OSError, websockets.exceptions.WebSocketException) as e:
        say({"event": "error", "text": str(e)})
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
