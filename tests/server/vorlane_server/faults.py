"""Fault injection rules and the record of what clients sent.

A rule matches requests by method and path (exact, or a prefix when the
pattern ends in "*"; "*" alone matches every API path) and applies to the
next `count` matching requests (-1: until removed). With `percent` below 100 a
matching request is hit only that often, drawn from a generator seeded by the rule's
id, so a run of the same requests meets the same faults.
"""

import asyncio
import collections
import random
import time
from dataclasses import asdict, dataclass

# What a rule does; "delay_ms" applies before any of them but "late", which answers delay_ms
# after the call was carried out (an answer the client may never see), and "trickle", which
# pauses delay_ms between the chunks of its body. "hold" keeps the request, its call not yet
# carried out, until the test releases the held requests (or clears the rules).
PRE_KINDS = {"delay", "status", "forbidden", "drop", "nonjson", "raw", "error", "no_result", "huge",
             "hang", "hold"}
ANSWER_KINDS = {"truncate", "bad_mac", "corrupt_result", "no_is_slave", "bad_is_slave", "wrong_key", "cut",
                "bad_etag", "late", "trickle"}
# How long "hang" holds a request without a byte of answer before it drops the connection: longer
# than any client waits, and still bounded so that the server stops by itself.
HANG_LIMIT_S = 600
# The chunk of a "trickle" answer without a size.
TRICKLE_CHUNK = 4096
KINDS = PRE_KINDS | ANSWER_KINDS


@dataclass
class Rule:
    id: int
    kind: str
    path: str = "*"
    method: str = ""
    count: int = 1
    delay_ms: int = 0
    status: int = 503
    body: str = ""
    content_type: str = "text/plain"
    error_code: int = 500
    error_message: str = "injected error"
    size: int = 0
    percent: int = 100
    hits: int = 0

    def matches(self, method, path):
        if self.method and self.method.upper() != method:
            return False
        if self.path == "*":
            return True
        if self.path.endswith("*"):
            return path.startswith(self.path[:-1])
        return path == self.path

    def to_json(self):
        return asdict(self)


class FaultBook:
    def __init__(self):
        self.rules = []
        self._draws = {}
        self._next_id = 1
        self._release = asyncio.Event()

    def add(self, spec):
        """Adds a rule from a JSON object; ValueError on a bad spec."""
        if not isinstance(spec, dict):
            raise ValueError("fault spec must be a JSON object")
        known = set(Rule.__dataclass_fields__) - {"id", "hits"}
        unknown = set(spec) - known
        if unknown:
            raise ValueError("unknown fault keys: %s" % ", ".join(sorted(unknown)))
        if spec.get("kind") not in KINDS:
            raise ValueError("kind must be one of: %s" % ", ".join(sorted(KINDS)))
        types = {"path": str, "method": str, "body": str, "content_type": str, "error_message": str,
                 "kind": str}
        for key, value in spec.items():
            wanted = types.get(key, int)
            if not isinstance(value, wanted) or (wanted is int and isinstance(value, bool)):
                raise ValueError("fault key %s must be %s" % (key, wanted.__name__))
        rule = Rule(id=self._next_id, **spec)
        if not 0 <= rule.percent <= 100:
            raise ValueError("fault key percent must be 0 to 100")
        if rule.kind == "forbidden":
            rule.kind, rule.status = "status", 403
        self._next_id += 1
        self.rules.append(rule)
        self._draws[rule.id] = random.Random(rule.id)
        return rule

    def take(self, method, path):
        """The first matching rule, with one use consumed; None when none matches."""
        for rule in self.rules:
            if rule.matches(method, path):
                if rule.percent < 100 and self._draws[rule.id].randrange(100) >= rule.percent:
                    continue
                rule.hits += 1
                if rule.count > 0:
                    rule.count -= 1
                    if rule.count == 0:
                        self.rules.remove(rule)
                        del self._draws[rule.id]
                return rule
        return None

    async def hold(self):
        """Waits for the next release; False when HANG_LIMIT_S passed first."""
        try:
            await asyncio.wait_for(self._release.wait(), HANG_LIMIT_S)
        except asyncio.TimeoutError:
            return False
        return True

    def release(self):
        """Lets every held request go on; requests held later wait for the next release."""
        self._release.set()
        self._release = asyncio.Event()

    def clear(self):
        self.rules.clear()
        self._draws.clear()
        self.release()


MAX_RECORDS = 20000


class Recorder:
    """Every API request as it arrived: method, path, query, headers, carriage, decrypted keys.

    Keeps the latest MAX_RECORDS entries, so that a long development run stays bounded.
    """

    def __init__(self):
        self.entries = []
        self._seq = 0
        self._changed = asyncio.Condition()
        # The unanswered requests of each client to each call, by (method, path, session), and
        # the last sequence number a clear() forgot.
        self._unanswered = collections.Counter()
        self._cleared_seq = 0

    @staticmethod
    def _call_of(entry):
        return entry["method"], entry["path"], entry["headers"].get("X-Vorlane-Session", "")

    def start(self, request):
        self._seq += 1
        entry = {
            "seq": self._seq,
            "time": int(time.time() * 1000),
            "method": request.method,
            "path": request.path,
            "query": dict(request.query),
            "query_order": list(request.query.keys()),
            "headers": dict(request.headers),
            "content_type": request.headers.get("Content-Type", ""),
            "carriage": "",
            "udid": "",
            "pk_hash": "",
            "decrypted": None,
            "pepper": None,
            "error": "",
            "fault": "",
            "status": None,
        }
        # How many requests of the same client to the same call were still unanswered when this
        # one arrived: a client that keeps one in flight never sees more than 0.
        call = self._call_of(entry)
        entry["in_flight"] = self._unanswered[call]
        self._unanswered[call] += 1
        self.entries.append(entry)
        if len(self.entries) > MAX_RECORDS:
            del self.entries[:len(self.entries) - MAX_RECORDS]
        return entry

    async def changed(self):
        async with self._changed:
            self._changed.notify_all()

    def select(self, path="", method="", since=0):
        def keep(e):
            if e["seq"] <= since or (method and e["method"] != method.upper()):
                return False
            if not path:
                return True
            return e["path"].startswith(path[:-1]) if path.endswith("*") else e["path"] == path
        return [e for e in self.entries if keep(e)]

    async def wait(self, min_count, timeout, answered=True, **selector):
        """Matching entries once at least `min_count` of them were answered (or arrived), or on time-out."""
        def counted():
            return [e for e in self.select(**selector) if not answered or e["status"] is not None]
        deadline = asyncio.get_running_loop().time() + timeout
        async with self._changed:
            while len(counted()) < min_count:
                left = deadline - asyncio.get_running_loop().time()
                if left <= 0:
                    break
                try:
                    await asyncio.wait_for(self._changed.wait(), left)
                except asyncio.TimeoutError:
                    break
        return self.select(**selector)

    def answered(self, entry, status):
        """Records the status a request was answered with."""
        entry["status"] = status
        if entry["seq"] > self._cleared_seq:
            call = self._call_of(entry)
            self._unanswered[call] -= 1
            if not self._unanswered[call]:
                del self._unanswered[call]

    def clear(self):
        self.entries.clear()
        self._unanswered.clear()
        self._cleared_seq = self._seq
