"""Publishes push events on the event channel: nchan's publisher behind nginx.

Each event queued for a user (State.push) is posted, as compact JSON, to
"<base>/pub?session=<token>" for every push token the user's devices
registered, and those of the linked devices acting for it, in the order the
events were queued. The session goes into the query unencoded, as the client
subscribes with it (the channel id is the raw query value). A failed post is
logged to standard error and dropped (one that met a connection nginx had
closed is tried once more first): pushes are hints, the client catches up
through the API.
"""

import asyncio
import json
import re
import sys

import aiohttp

# Tokens the client registers: "mzlpmiesp:" and the UDID.
_TOKEN = re.compile(r"^[A-Za-z0-9:_.-]{1,200}$")
POST_TIMEOUT_S = 10


class Publisher:
    def __init__(self, base_url, state):
        self._base = base_url.rstrip("/")
        self._state = state
        self._queue = None
        self._task = None
        self._session = None

    def receivers(self, pk_hash):
        users = self._state.users
        hashes = [pk_hash] + [u.pk_hash for u in users.values() if u.linked_main == pk_hash]
        tokens = []
        for h in hashes:
            user = users.get(h)
            if user is not None:
                tokens.extend(t for t in user.push_tokens if _TOKEN.match(t) and t not in tokens)
        return tokens

    def push(self, pk_hash, event):
        """Called by State.push inside the server's event loop."""
        body = json.dumps(event, separators=(",", ":")).encode("utf-8")
        for token in self.receivers(pk_hash):
            self.publish(token, body)

    def publish(self, token, body):
        if self._queue is None:
            self._queue = asyncio.Queue()
            self._task = asyncio.get_running_loop().create_task(self._run())
        self._queue.put_nowait((token, body))

    async def _run(self):
        timeout = aiohttp.ClientTimeout(total=POST_TIMEOUT_S)
        async with aiohttp.ClientSession(timeout=timeout) as session:
            self._session = session
            while True:
                token, body = await self._queue.get()
                await self._post(session, "%s/pub?session=%s" % (self._base, token), body)

    async def _post(self, session, url, body):
        # A kept-alive connection nginx has closed fails at once; the post is tried once more on
        # a new one.
        for attempt in range(2):
            try:
                async with session.post(url, data=body,
                                        headers={"Content-Type": "application/json"}) as reply:
                    await reply.read()
                    if reply.status >= 300:
                        print("publisher: /pub answered %d" % reply.status, file=sys.stderr, flush=True)
                    return
            except (aiohttp.ClientOSError, aiohttp.ServerDisconnectedError) as exc:
                if attempt == 0:
                    continue
                print("publisher: /pub failed: %s" % type(exc).__name__, file=sys.stderr, flush=True)
            except (aiohttp.ClientError, asyncio.TimeoutError) as exc:
                print("publisher: /pub failed: %s" % type(exc).__name__, file=sys.stderr, flush=True)
                return

    async def close(self):
        if self._task is not None:
            self._task.cancel()
            try:
                await self._task
            except asyncio.CancelledError:
                pass
