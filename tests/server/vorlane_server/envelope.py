"""The request envelope as it arrives, and the answer document as it leaves.

An authenticated request carries two values, "UDID" and "request" (the
URL-safe Base64 of a data block under the session key holding the call's
JSON with a "pepper"), in one of four carriages:
  query      GET: query items UDID, request (in this order, nothing else)
  json       other methods with content type application/json: {"UDID", "request"}
  form       other methods with another or no content type: form text UDID, request
  multipart  file upload: parts container, UDID, request (in this order)
The login alone carries its own JSON in the clear.
"""

import json
import os
import re
import urllib.parse
from dataclasses import dataclass, field

from aiohttp import web

from . import crypto

SESSION_HEADER = "X-Vorlane-Session"
AUTH_PATH = "/api/v3/auth"


class ApiError(Exception):
    """Ends a request with an answer document carrying errorCode and errorMessage."""

    def __init__(self, status, code, message):
        super().__init__(message)
        self.status = status
        self.code = code
        self.message = message


def bad(message):
    """Malformed input: HTTP 400."""
    return ApiError(400, 400, message)


def fail(code, message):
    """A well-formed request the server refuses: HTTP 200 with a non-zero errorCode."""
    return ApiError(200, code, message)


def error_document(path, code, message):
    return {"request": path, "result": {"errorCode": code, "errorMessage": message}}


def json_response(document, status=200):
    body = json.dumps(document, separators=(",", ":"), ensure_ascii=False)
    return web.Response(status=status, text=body, content_type="application/json")


def error_response(path, error):
    return json_response(error_document(path, error.code, error.message), error.status)


@dataclass
class Part:
    name: str
    filename: str
    headers: dict
    body: bytes


@dataclass
class Envelope:
    carriage: str
    session: object = None
    params: dict = field(default_factory=dict)
    pepper: str = ""
    parts: list = field(default_factory=list)

    def part(self, name):
        return next((p for p in self.parts if p.name == name), None)


def header_params(value):
    """Splits 'main; a=1; b="x"' into ("main", {"a": "1", "b": "x"})."""
    pieces = value.split(";")
    params = {}
    for piece in pieces[1:]:
        key, sep, val = piece.strip().partition("=")
        if not sep:
            continue
        val = val.strip()
        if len(val) >= 2 and val[0] == val[-1] == '"':
            val = val[1:-1]
        params[key.strip().lower()] = val
    return pieces[0].strip().lower(), params


def parse_multipart(body, content_type):
    """Splits a multipart/form-data body byte-exactly into its parts."""
    _, params = header_params(content_type)
    boundary = params.get("boundary")
    if not boundary:
        raise bad("multipart body without boundary")
    delimiter = b"--" + boundary.encode("latin-1")
    start = body.find(delimiter)
    if start < 0:
        raise bad("multipart body without its boundary")
    parts = []
    pos = start + len(delimiter)
    while True:
        if body[pos:pos + 2] == b"--":
            return parts
        if body[pos:pos + 2] != b"\r\n":
            raise bad("malformed multipart boundary line")
        pos += 2
        head_end = body.find(b"\r\n\r\n", pos)
        if head_end < 0:
            raise bad("multipart part without header end")
        headers = {}
        for line in body[pos:head_end].split(b"\r\n"):
            key, sep, val = line.decode("latin-1").partition(":")
            if sep:
                headers[key.strip().lower()] = val.strip()
        content_end = body.find(b"\r\n" + delimiter, head_end + 4)
        if content_end < 0:
            raise bad("multipart part without closing boundary")
        _, disposition = header_params(headers.get("content-disposition", ""))
        parts.append(Part(disposition.get("name", ""), disposition.get("filename", ""), headers,
                          body[head_end + 4:content_end]))
        pos = content_end + 2 + len(delimiter)


_JSON_STRING = re.compile(r'"[^"\\]*(?:\\.[^"\\]*)*"', re.S)
_JSON_WHITESPACE = re.compile(r"[ \t\r\n]")


def is_compact_json(text):
    """True when no whitespace stands between the tokens of the JSON text (one that parsed)."""
    return not _JSON_WHITESPACE.search(_JSON_STRING.sub("", text))


def parse_json_object(raw, what):
    try:
        text = raw.decode("utf-8")
        value = json.loads(text)
    except (UnicodeDecodeError, ValueError, RecursionError) as exc:
        raise bad("%s is not JSON" % what) from exc
    if not isinstance(value, dict):
        raise bad("%s is not a JSON object" % what)
    return value, text


class _Members(list):
    """The members of a JSON object in the order they were written."""


async def carried_fields(request):
    """(carriage, [(key, value)...], parts) of the envelope values as sent."""
    if request.method in ("GET", "HEAD") or (request.method == "DELETE" and request.query):
        fields = list(request.query.items())
        return ("query" if fields else "none"), fields, []
    body = await request.read()
    if not body:
        return "none", [], []
    content_type = request.headers.get("Content-Type", "")
    main, _ = header_params(content_type)
    if main == "multipart/form-data":
        parts = parse_multipart(body, content_type)
        fields = []
        for p in parts:
            if p.name in ("UDID", "request"):
                try:
                    fields.append((p.name, p.body.decode("utf-8")))
                except UnicodeDecodeError as exc:
                    raise bad("multipart part %s is not UTF-8 text" % p.name) from exc
        return "multipart", fields, parts
    if main == "application/json":
        try:
            pairs = json.loads(body.decode("utf-8"), object_pairs_hook=_Members)
        except (UnicodeDecodeError, ValueError, RecursionError) as exc:
            raise bad("envelope body is not JSON") from exc
        if not isinstance(pairs, _Members):
            raise bad("envelope body is not a JSON object")
        for key, value in pairs:
            if not isinstance(value, str):
                raise bad("envelope member %s is not a string" % key)
        return "json", pairs, []
    try:
        fields = urllib.parse.parse_qsl(body.decode("utf-8"), keep_blank_values=True,
                                        strict_parsing=True)
    except (UnicodeDecodeError, ValueError, RecursionError) as exc:
        raise bad("envelope body is not form text") from exc
    return "form", fields, []


async def open_envelope(request, state, record):
    """Reads and decrypts the envelope of an authenticated request into `record`."""
    carriage, fields, parts = await carried_fields(request)
    record["carriage"] = carriage
    if parts:
        record["parts"] = [{"name": p.name, "filename": p.filename, "size": len(p.body),
                            "headers": p.headers} for p in parts]
    if carriage == "none":
        raise ApiError(401, 401, "request without UDID and request")
    names = [k for k, _ in fields]
    if carriage == "multipart" and [p.name for p in parts] != ["container", "UDID", "request"]:
        raise bad("multipart parts must be container, UDID, request in this order")
    if names != ["UDID", "request"]:
        raise bad("envelope must carry exactly UDID and request, in this order (got %s)" % names)
    udid, text = fields[0][1], fields[1][1]
    record["udid"] = udid
    session = state.sessions.get(udid)
    if session is None:
        raise ApiError(401, 401, "unknown UDID")
    record["pk_hash"] = session.pk_hash
    if state.config["check_session_header"] and request.headers.get(SESSION_HEADER) != session.session_id:
        raise ApiError(401, 401, "%s does not name the session's user" % SESSION_HEADER)
    try:
        block = crypto.unb64_url(text)
    except crypto.CryptoError as exc:
        raise bad("request is not URL-safe Base64 with padding") from exc
    try:
        plaintext = crypto.session_decrypt(session.session_key, block)
    except crypto.CryptoError as exc:
        raise bad("request does not decrypt: %s" % exc) from exc
    params, text = parse_json_object(plaintext, "decrypted request")
    pepper = params.pop("pepper", None)
    record["pepper"] = pepper
    record["decrypted"] = params
    reason = crypto.check_pepper(pepper)
    if reason:
        raise bad(reason)
    if not is_compact_json(text):
        raise bad("decrypted request is not compact JSON")
    return Envelope(carriage=carriage, session=session, params=params, pepper=pepper, parts=parts)


async def inspect(request, state, record):
    """Parses what the request carries once, for the handler and for the record.

    Failures are kept on the request and raised by the handler that needs the
    envelope, so that injected faults still answer first.
    """
    try:
        if request.path == AUTH_PATH:
            body = await request.read()
            record["carriage"] = "json" if body else "none"
            params, text = parse_json_object(body, "login body")
            record["decrypted"] = params
            if state.config["strict_carriage"]:
                if header_params(request.headers.get("Content-Type", ""))[0] != "application/json":
                    raise bad("the login body goes as application/json")
                if not is_compact_json(text):
                    raise bad("the login body is not compact JSON")
            request["plain"] = params
        elif request.method == "HEAD" and not request.query:
            record["carriage"] = "none"
        else:
            request["envelope"] = await open_envelope(request, state, record)
    except ApiError as error:
        record["error"] = error.message
        request["envelope_error"] = error


def envelope_of(request):
    error = request.get("envelope_error")
    if error is not None:
        raise error
    return request.get("envelope")


def encrypt_result(session, result, fault=None):
    """Standard Base64 of the result's data block under the session key, faults applied."""
    plaintext = json.dumps(result, separators=(",", ":"), ensure_ascii=False).encode("utf-8")
    kind = fault.kind if fault else ""
    mac = None
    if kind == "bad_mac":
        true_mac = crypto.hmac16(session.session_key, plaintext)
        mac = bytes([true_mac[0] ^ 0x01]) + true_mac[1:]
    block = crypto.session_encrypt(session.session_key, plaintext, mac=mac)
    if kind == "truncate":
        block = block[:fault.size if 0 < fault.size < len(block) else len(block) // 2]
    elif kind == "corrupt_result":
        block = os.urandom(len(block))
    return crypto.b64_std(block)


def encrypted_answer(request, session, result, fault=None):
    """The answer document of a successful authenticated call."""
    return json_response({"request": request.path,
                          "result": {"errorCode": 0, "errorMessage": "",
                                     "encryptedResult": encrypt_result(session, result, fault)}})
