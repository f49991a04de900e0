#!/usr/bin/env python3
"""Media peers of a group call over the Janus gateway, for tests, on aiortc.

Usage:
    /usr/bin/python3 gateway_media.py page
    /usr/bin/python3 gateway_media.py participant --ws URL --secret S --room N --pin P
        --display D

"page" stands in for the call page: the test relays to it what the program's bridge sends
the page, and relays back what it reports, one JSON object per line:
    stdin:  {"cmd": "initializePeerConnection", "connectionId"}: the publisher connection,
            sending silence; reports {"event": "peerConnectionCreated", "connectionId"} and
            {"event": "localSdp", "sdp"}.
            {"cmd": "remoteDescription", "sdp"}: the gateway's answer; the connection's
            states follow as {"event": "connectionState", "state"}.
            {"cmd": "initializeSubscribePeerConnection", "id"}: a receive-only connection for
            feed id; reports {"event": "subscribePeerConnectionCreated", "id"}.
            {"cmd": "subscribeRemoteDescription", "id", "sdp"}: the gateway's offer for the
            feed; reports {"event": "subscribeLocalSdp", "id", "sdp"}, the feed's states as
            {"event": "subscribeConnectionState", "id", "state"}, and once audio of the feed
            arrived {"event": "subscribeMedia", "id", "frames"}.
            {"cmd": "subscribeUnpublished", "id"}: closes it; {"event": "subscribeClosed", "id"}.
            {"cmd": "makeOffer"}: an offer of a throwaway connection, {"event": "offer", "sdp"}.

"participant" is another member of the room: it joins the room as publisher under the
display D and publishes its microphone (silence; a loud tone between {"cmd": "talk"} and
{"cmd": "quiet"}), reports {"event": "published", "id": <its feed id>} once
its media is connected;
{"cmd": "unpublish"} stops publishing ({"event": "unpublished"}).

Both report {"event": "error", "text"} on failures and stop when standard input closes.
Connections use host candidates only (no STUN server): run them where the gateway can
reach a non-loopback address of theirs.
"""

import argparse
import asyncio
import fractions
import json
import math
import secrets
import struct
import sys

import websockets
from aiortc import RTCConfiguration, RTCPeerConnection, RTCSessionDescription
from aiortc.mediastreams import AudioStreamTrack, MediaStreamError


def say(obj):
    print(json.dumps(obj), flush=True)


class ToneTrack(AudioStreamTrack):
    """Silence, or while loud is set a loud 440 Hz tone that the gateway's audio level
    events take for a talker."""

    loud = False

    async def recv(self):
        frame = await super().recv()
        if not self.loud:
            return frame
        rate = frame.sample_rate
        samples = [int(16000 * math.sin(2 * math.pi * 440 * (frame.pts + i) / rate))
                   for i in range(frame.samples)]
        frame.planes[0].update(struct.pack("<%dh" % len(samples), *samples))
        frame.time_base = fractions.Fraction(1, rate)
        return frame


def new_connection():
    return RTCPeerConnection(RTCConfiguration(iceServers=[]))


async def stdin_lines():
    loop = asyncio.get_running_loop()
    reader = asyncio.StreamReader()
    await loop.connect_read_pipe(lambda: asyncio.StreamReaderProtocol(reader), sys.stdin)
    while True:
        line = await reader.readline()
        if not line:
            return
        if line.strip():
            yield json.loads(line)


class Page:
    def __init__(self):
        self.publisher = None
        self.feeds = {}
        self.tasks = set()

    def watch(self, pc, event, **extra):
        @pc.on("connectionstatechange")
        def changed():
            say(dict(extra, event=event, state=pc.connectionState))

    async def initialize(self, connection_id):
        if self.publisher is not None:
            await self.publisher.close()
        self.publisher = new_connection()
        self.watch(self.publisher, "connectionState")
        self.publisher.addTrack(AudioStreamTrack())
        say({"event": "peerConnectionCreated", "connectionId": connection_id})
        await self.publisher.setLocalDescription(await self.publisher.createOffer())
        say({"event": "localSdp", "sdp": self.publisher.localDescription.sdp})

    async def count_frames(self, feed, track):
        frames = 0
        try:
            while True:
                await track.recv()
                frames += 1
                if frames == 10:
                    say({"event": "subscribeMedia", "id": feed, "frames": frames})
        except MediaStreamError:
            pass

    async def subscribe(self, feed):
        pc = new_connection()
        self.feeds[feed] = pc
        self.watch(pc, "subscribeConnectionState", id=feed)

        @pc.on("track")
        def on_track(track):
            task = asyncio.ensure_future(self.count_frames(feed, track))
            self.tasks.add(task)
            task.add_done_callback(self.tasks.discard)

        say({"event": "subscribePeerConnectionCreated", "id": feed})

    async def answer(self, feed, offer):
        pc = self.feeds.get(feed)
        if pc is None:
            say({"event": "error", "text": "no connection for feed %s" % feed})
            return
        await pc.setRemoteDescription(RTCSessionDescription(offer, "offer"))
        await pc.setLocalDescription(await pc.createAnswer())
        say({"event": "subscribeLocalSdp", "id": feed, "sdp": pc.localDescription.sdp})

    async def command(self, cmd):
        name = cmd.get("cmd")
        feed = str(cmd.get("id", ""))
        if name == "initializePeerConnection":
            await self.initialize(cmd.get("connectionId", 1))
        elif name == "remoteDescription":
            await self.publisher.setRemoteDescription(RTCSessionDescription(cmd["sdp"], "answer"))
        elif name == "initializeSubscribePeerConnection":
            await self.subscribe(feed)
        elif name == "subscribeRemoteDescription":
            await self.answer(feed, cmd["sdp"])
        elif name == "subscribeUnpublished":
            pc = self.feeds.pop(feed, None)
            if pc is not None:
                await pc.close()
            say({"event": "subscribeClosed", "id": feed})
        elif name == "makeOffer":
            pc = new_connection()
            pc.addTrack(AudioStreamTrack())
            await pc.setLocalDescription(await pc.createOffer())
            say({"event": "offer", "sdp": pc.localDescription.sdp})
            await pc.close()

    async def run(self):
        async for cmd in stdin_lines():
            try:
                await self.command(cmd)
            except Exception as e:  # aiortc raises plain exceptions for bad descriptions
                say({"event": "error", "text": "%s: %s" % (cmd.get("cmd"), e)})
        for pc in [self.publisher, *self.feeds.values()]:
            if pc is not None:
                await pc.close()


class Participant:
    def __init__(self, args):
        self.args = args
        self.ws = None
        self.pending = {}
        self.session = self.handle = None
        self.pc = None
        self.track = ToneTrack()

    async def request(self, body, handle=True):
        transaction = secrets.token_hex(6)
        body = dict(body, transaction=transaction, apisecret=self.args.secret)
        if self.session is not None:
            body["session_id"] = self.session
        if handle and self.handle is not None:
            body["handle_id"] = self.handle
        future = asyncio.get_running_loop().create_future()
        self.pending[transaction] = future
        await self.ws.send(json.dumps(body))
        return await asyncio.wait_for(future, 20)

    async def read(self):
        async for text in self.ws:
            message = json.loads(text)
            future = self.pending.get(message.get("transaction"))
            if future is not None and not future.done() and message.get("janus") != "ack":
                future.set_result(message)

    async def keepalive(self):
        while True:
            await asyncio.sleep(15)
            await self.ws.send(json.dumps({"janus": "keepalive", "session_id": self.session,
                                           "transaction": secrets.token_hex(6),
                                           "apisecret": self.args.secret}))

    async def join_and_publish(self):
        self.session = (await self.request({"janus": "create"}))["data"]["id"]
        self.handle = (await self.request({"janus": "attach", "plugin": "janus.plugin.videoroom"},
                                          handle=False))["data"]["id"]
        joined = await self.request({"janus": "message", "body": {
            "request": "join", "ptype": "publisher", "room": self.args.room,
            "pin": self.args.pin, "display": self.args.display}})
        data = joined["plugindata"]["data"]
        if data.get("videoroom") != "joined":
            raise RuntimeError("join refused: %s" % data)
        self.pc = new_connection()
        self.pc.addTrack(self.track)
        await self.pc.setLocalDescription(await self.pc.createOffer())
        published = await self.request({"janus": "message", "body": {
            "request": "publish", "audio": True, "video": False},
            "jsep": {"type": "offer", "sdp": self.pc.localDescription.sdp}})
        connected = asyncio.get_running_loop().create_future()

        @self.pc.on("connectionstatechange")
        def changed():
            if self.pc.connectionState == "connected" and not connected.done():
                connected.set_result(True)

        await self.pc.setRemoteDescription(RTCSessionDescription(published["jsep"]["sdp"], "answer"))
        # The room lists a publisher only once its media is up.
        await asyncio.wait_for(connected, 60)
        say({"event": "published", "id": data["id"]})

    async def run(self):
        async with websockets.connect(self.args.ws, subprotocols=["janus-protocol"]) as ws:
            self.ws = ws
            reader = asyncio.ensure_future(self.read())
            await self.join_and_publish()
            pinger = asyncio.ensure_future(self.keepalive())
            async for cmd in stdin_lines():
                if cmd.get("cmd") in ("talk", "quiet"):
                    self.track.loud = cmd["cmd"] == "talk"
                elif cmd.get("cmd") == "unpublish":
                    await self.request({"janus": "message", "body": {"request": "unpublish"}})
                    say({"event": "unpublished"})
            pinger.cancel()
            reader.cancel()
            await self.pc.close()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("mode", choices=("page", "participant"))
    parser.add_argument("--ws")
    parser.add_argument("--secret")
    parser.add_argument("--room", type=int)
    parser.add_argument("--pin")
    parser.add_argument("--display")
    args = parser.parse_args()
    try:
        asyncio.run(Page().run() if args.mode == "page" else Participant(args).run())
    except (OSError, RuntimeError, KeyError, asyncio.TimeoutError,
            websockets.exceptions.WebSocketException) as e:
        say({"event": "error", "text": str(e)})
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
