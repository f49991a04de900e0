#!/usr/bin/python3
"""Starts the stand-in messaging server on the loopback interface.

Prints one JSON line {"port": N, "url": "http://127.0.0.1:N"} once it
listens, then runs until its standard input closes or it gets SIGTERM/SIGINT.
"""

import argparse
import asyncio
import json
import os
import signal
import sys
import threading
import uuid

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from aiohttp import web  # noqa: E402

from vorlane_server import crypto, store  # noqa: E402
from vorlane_server.app import make_app  # noqa: E402
from vorlane_server.state import State  # noqa: E402


MAX_LINE = 4 * 1024 * 1024


def parse_args():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--port", type=int, default=0, help="port to listen on (default: a free one)")
    parser.add_argument("--host", default="127.0.0.1", help="address to listen on (default 127.0.0.1)")
    parser.add_argument("--user-namespace", default=str(crypto.DEFAULT_USER_NAMESPACE),
                        help="namespace UUID of the user ids (the uuid5 of key hashes)")
    parser.add_argument("--ignore-stdin", action="store_true",
                        help="keep running when standard input closes (stop with SIGTERM)")
    parser.add_argument("--verbose", action="store_true", help="log one line per request to stderr")
    parser.add_argument("--state-file", default="",
                        help="keep the state in this JSON file: read at start, written a second "
                             "after requests and at the end (default: nothing is kept)")
    return parser.parse_args()


class Saver:
    """Writes the state a second after requests came (any of them may have changed it)."""

    DELAY_S = 1.0

    def __init__(self, state, path):
        self.state = state
        self.path = path
        self.dirty = False

    async def changed(self, _request, _response):
        self.dirty = True

    def start(self):
        asyncio.get_running_loop().create_task(self._run())

    async def _run(self):
        while True:
            await asyncio.sleep(self.DELAY_S)
            if self.dirty:
                self.save()

    def save(self):
        self.dirty = False
        try:
            store.save(self.state, self.path)
        except (OSError, store.StoreError) as exc:
            print("cannot write the state: %s" % exc, file=sys.stderr, flush=True)


def watch_stdin(loop, stop):
    """Sets `stop` once standard input reaches its end (a daemon thread never holds up the exit)."""
    def read_all():
        try:
            # The raw descriptor: a buffered reader's lock would be held at exit.
            while os.read(sys.stdin.fileno(), 65536):
                pass
        except (OSError, ValueError):
            pass
        loop.call_soon_threadsafe(stop.set)
    threading.Thread(target=read_all, name="stdin-watch", daemon=True).start()


async def main():
    args = parse_args()
    try:
        namespace = uuid.UUID(args.user_namespace)
    except ValueError:
        sys.exit("--user-namespace is not a UUID")
    state = State(namespace)
    if args.state_file:
        try:
            store.load(state, args.state_file)
        except (OSError, store.StoreError) as exc:
            sys.exit("cannot read the state: %s" % exc)
    app = make_app(state, verbose=args.verbose)
    saver = None
    if args.state_file:
        saver = Saver(state, args.state_file)
        app.on_response_prepare.append(saver.changed)
    # GET calls carry their whole envelope in the query: allow long request lines.
    runner = web.AppRunner(app, access_log=None, handle_signals=False,
                           max_line_size=MAX_LINE, max_field_size=MAX_LINE)
    await runner.setup()
    site = web.TCPSite(runner, args.host, args.port)
    try:
        await site.start()
    except OSError as exc:
        await runner.cleanup()
        sys.exit("cannot listen on %s:%d: %s" % (args.host, args.port, exc.strerror))
    port = site._server.sockets[0].getsockname()[1]

    # Ready to stop before anyone learns the port.
    stop = asyncio.Event()
    loop = asyncio.get_running_loop()
    for sig in (signal.SIGTERM, signal.SIGINT):
        loop.add_signal_handler(sig, stop.set)
    if not args.ignore_stdin:
        watch_stdin(loop, stop)
    print(json.dumps({"port": port, "url": "http://%s:%d" % (args.host, port)}), flush=True)
    if saver:
        saver.start()
    await stop.wait()
    await runner.cleanup()
    if saver:
        saver.save()


if __name__ == "__main__":
    asyncio.run(main())
