"""The server's state in a JSON file, for a server that is to come back as it stopped.

Every record class of the state module is written with its class name, bytes as Base64, sets,
frozen sets and tuples as tagged lists and every dict as a list of pairs, so that the file reads back into
the same values. Only those classes are ever made from a file. The file is written whole to a
temporary file first and moved into place.
"""

import base64
import dataclasses
import json
import os

from . import state as state_module

# What a file may hold besides plain values: the state module's records.
RECORDS = {cls.__name__: cls for cls in vars(state_module).values()
           if isinstance(cls, type) and dataclasses.is_dataclass(cls)}
# The fields of State that are the server's data; the rest is wiring.
SKIPPED = {"namespace", "on_push"}


class StoreError(Exception):
    pass


def _encode(value):
    if dataclasses.is_dataclass(value) and type(value).__name__ in RECORDS:
        return {"$record": type(value).__name__,
                "fields": {f.name: _encode(getattr(value, f.name))
                           for f in dataclasses.fields(value)}}
    if isinstance(value, (bytes, bytearray)):
        return {"$bytes": base64.b64encode(value).decode()}
    if isinstance(value, frozenset):
        return {"$frozenset": [_encode(v) for v in value]}
    if isinstance(value, set):
        return {"$set": [_encode(v) for v in value]}
    if isinstance(value, tuple):
        return {"$tuple": [_encode(v) for v in value]}
    if isinstance(value, dict):
        return {"$dict": [[_encode(k), _encode(v)] for k, v in value.items()]}
    if isinstance(value, list):
        return [_encode(v) for v in value]
    if value is None or isinstance(value, (bool, int, float, str)):
        return value
    raise StoreError("cannot store a %s" % type(value).__name__)


def _decode(value):
    if isinstance(value, list):
        return [_decode(v) for v in value]
    if not isinstance(value, dict):
        return value
    if "$record" in value:
        cls = RECORDS.get(value["$record"])
        if cls is None:
            raise StoreError("unknown record %r" % value["$record"])
        return cls(**{k: _decode(v) for k, v in value["fields"].items()})
    if "$bytes" in value:
        return base64.b64decode(value["$bytes"])
    if "$frozenset" in value:
        return frozenset(_decode(v) for v in value["$frozenset"])
    if "$set" in value:
        return {_decode(v) for v in value["$set"]}
    if "$tuple" in value:
        return tuple(_decode(v) for v in value["$tuple"])
    if "$dict" in value:
        return {_decode(k): _decode(v) for k, v in value["$dict"]}
    raise StoreError("untagged object")


def save(state, path):
    data = {k: _encode(v) for k, v in vars(state).items() if k not in SKIPPED}
    staging = path + ".new"
    # It holds the sessions' keys: the owner's alone.
    with os.fdopen(os.open(staging, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o600), "w") as f:
        json.dump(data, f)
        f.flush()
        os.fsync(f.fileno())
    os.replace(staging, path)


def load(state, path):
    """Puts the file's data into state; False when there is no file."""
    if not os.path.exists(path):
        return False
    with open(path) as f:
        try:
            data = json.load(f)
        except ValueError as exc:
            raise StoreError("%s is not JSON: %s" % (path, exc)) from exc
    try:
        values = {k: _decode(v) for k, v in data.items() if k not in SKIPPED}
    except (TypeError, KeyError, ValueError, AttributeError) as exc:
        raise StoreError("%s does not read back: %s" % (path, exc)) from exc
    unknown = set(values) - set(vars(state))
    if unknown:
        raise StoreError("%s holds unknown fields: %s" % (path, ", ".join(sorted(unknown))))
    vars(state).update(values)
    return True
