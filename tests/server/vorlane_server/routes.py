"""Registry of API endpoints and the typed reading of their parameters.

Each endpoint declares its method, path, the keys its request JSON may hold
and the carriage its envelope must arrive in; the wrapper rejects any other
key or carriage with 400 before the handler runs, so a handler only sees
well-formed calls.
"""

from dataclasses import dataclass

from . import crypto
from .envelope import bad, encrypted_answer, envelope_of, fail
from .state import parse_iso

ROUTES = []


@dataclass
class Route:
    method: str
    path: str
    handler: object
    keys: frozenset
    carriage: str
    auth: bool


def api(method, path, keys=(), carriage=None, auth=True):
    """Declares an endpoint; `carriage` defaults to query for GET and DELETE, form otherwise.

    The client's request layer turns the form body of a DELETE into the URL query.
    """
    def register(handler):
        ROUTES.append(Route(method, path, handler, frozenset(keys),
                            carriage or ("query" if method in ("GET", "DELETE") else "form"), auth))
        return handler
    return register


class Params:
    """Typed access to the decrypted request JSON; wrong types are 400."""

    def __init__(self, data):
        self.data = data

    def has(self, key):
        return key in self.data

    def _get(self, key, kind, optional, default):
        if key not in self.data:
            if optional:
                return default
            raise bad("missing key %s" % key)
        value = self.data[key]
        if kind is int:
            ok = isinstance(value, int) and not isinstance(value, bool)
        else:
            ok = isinstance(value, kind)
        if not ok:
            raise bad("key %s must be a %s" % (key, {str: "string", int: "number", bool: "bool",
                                                      list: "array", dict: "object"}[kind]))
        return value

    def str(self, key, optional=False, default=""):
        return self._get(key, str, optional, default)

    def int(self, key, optional=False, default=0):
        return self._get(key, int, optional, default)

    def bool(self, key, optional=False, default=False):
        return self._get(key, bool, optional, default)

    def obj(self, key, optional=False):
        return self._get(key, dict, optional, {})

    def list(self, key, optional=False):
        return self._get(key, list, optional, [])

    def str_list(self, key, optional=False):
        values = self.list(key, optional)
        if any(not isinstance(v, str) for v in values):
            raise bad("key %s must be an array of strings" % key)
        return values

    def hash(self, key):
        return as_hash(self.str(key), key)

    def hash_list(self, key, optional=False):
        return [as_hash(v, key) for v in self.str_list(key, optional)]

    def time(self, key, optional=False):
        """Milliseconds of an ISO 8601 text; an empty or absent text is 0."""
        text = self.str(key, optional)
        if not text:
            return 0
        return as_time(text, key)


def as_hash(text, key):
    try:
        return crypto.normalise_hash(text)
    except crypto.CryptoError as exc:
        raise bad("key %s holds no key hash: %s" % (key, exc)) from exc


def as_time(text, key):
    try:
        return parse_iso(text)
    except ValueError as exc:
        raise bad("key %s is no ISO 8601 time" % key) from exc


class Context:
    """One authenticated call: its envelope, parameters and the acting account."""

    def __init__(self, request, state, envelope):
        self.request = request
        self.state = state
        self.envelope = envelope
        self.params = Params(envelope.params)
        self.device = envelope.session.pk_hash
        self.me = state.identity(self.device)
        self.user = state.users[self.me]

    def known_user(self, pk_hash):
        user = self.state.users.get(pk_hash)
        if user is None:
            raise fail(404, "unknown user %s" % pk_hash)
        return user


async def run(route, request, state):
    envelope = envelope_of(request)
    if state.config["strict_carriage"] and envelope.carriage != route.carriage:
        raise bad("%s %s expects the %s carriage, got %s" % (route.method, route.path,
                                                             route.carriage, envelope.carriage))
    extra = set(envelope.params) - route.keys
    if extra:
        raise bad("unexpected key(s): %s" % ", ".join(sorted(extra)))
    ctx = Context(request, state, envelope)
    ctx.user.last_active = state.now()
    result = await route.handler(ctx)
    if not isinstance(result, dict):
        return result  # a handler's own response (file downloads)
    return encrypted_answer(request, envelope.session, result, request.get("fault"))
