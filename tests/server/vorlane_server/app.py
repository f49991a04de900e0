"""The aiohttp application: routes, fault injection, recording, error answers.

No input ends the server: malformed requests answer 400 with a JSON error
document, unknown paths 404, wrong methods 405, and an unexpected fault in a
handler 500 (with the traceback on standard error).
"""

import asyncio
import importlib
import os
import sys
import traceback

from aiohttp import web

from . import control, envelope, routes
from .envelope import ApiError, error_document, error_response, json_response
from .faults import HANG_LIMIT_S, TRICKLE_CHUNK, FaultBook, Recorder
from .publisher import Publisher

# Importing an endpoint module registers its routes.
ENDPOINT_MODULES = ("endpoints_auth", "endpoints_calls", "endpoints_groups", "endpoints_media", "endpoints_messages",
                    "endpoints_people")
for _name in ENDPOINT_MODULES:
    importlib.import_module("." + _name, __package__)

MAX_BODY = 512 * 1024 * 1024
# The event channel's publisher (nginx with nchan, e.g. "http://127.0.0.1:8080"); without
# it pushes only wait in the outboxes of the control interface.
PUBLISHER_ENV = "VORLANE_PUSH_PUBLISHER"
HUGE_CHUNK = 1024 * 1024


def _fault_response(request, rule):
    """The answer of a rule that replaces the handler; None for rules that do not."""
    if rule.kind == "status":
        return json_response(error_document(request.path, rule.status, rule.error_message), rule.status)
    if rule.kind == "nonjson":
        body, content_type = (rule.body, rule.content_type) if rule.body else ("<html>not json</html>",
                                                                                "text/html")
        return web.Response(status=200, body=body.encode("utf-8"), headers={"Content-Type": content_type})
    if rule.kind == "raw":
        return web.Response(status=rule.status, body=rule.body.encode("utf-8"),
                            headers={"Content-Type": rule.content_type})
    if rule.kind == "error":
        return json_response(error_document(request.path, rule.error_code, rule.error_message))
    if rule.kind == "no_result":
        return json_response({"request": request.path})
    return None


async def _huge(request, rule):
    size = rule.size or 64 * 1024 * 1024
    response = web.StreamResponse(status=200, headers={"Content-Type": "application/json",
                                                       "Content-Length": str(size)})
    await response.prepare(request)
    head = b'{"result":{"errorCode":0,"pad":"'
    sent = 0
    while sent < size:
        chunk = head if sent == 0 else b"A" * HUGE_CHUNK
        chunk = chunk[:size - sent]
        await response.write(chunk)
        sent += len(chunk)
    await response.write_eof()
    return response


async def _cut(request, response, rule):
    """Sends the headers and the first `size` bytes of the answer, then drops the connection."""
    data = response.body if isinstance(response, web.Response) and response.body is not None else b""
    partial = web.StreamResponse(status=response.status, headers=response.headers)
    partial.headers["Content-Length"] = str(len(data))
    await partial.prepare(request)
    await partial.write(bytes(data[:min(rule.size, len(data))]))
    request.transport.close()  # close, not abort: what was written still goes out first
    return partial


async def _trickle(request, response, rule):
    """Sends the answer in chunks of `size` bytes, `delay_ms` apart, as a slow link would."""
    data = response.body if isinstance(response, web.Response) and response.body is not None else b""
    slow = web.StreamResponse(status=response.status, headers=response.headers)
    slow.headers["Content-Length"] = str(len(data))
    await slow.prepare(request)
    chunk = rule.size if rule.size > 0 else TRICKLE_CHUNK
    for start in range(0, len(data), chunk):
        if start:
            await asyncio.sleep(rule.delay_ms / 1000.0)
        await slow.write(bytes(data[start:start + chunk]))
    await slow.write_eof()
    return slow


async def _hang(request):
    """Holds the request without answering until the client leaves (or the limit passes)."""
    await asyncio.sleep(HANG_LIMIT_S)
    return _drop(request)


def _drop(request):
    request.transport.abort()
    return web.Response(status=204)


def make_app(state, verbose=False):
    faults = FaultBook()
    recorder = Recorder()

    @web.middleware
    async def middleware(request, handler):
        if request.path == control.PREFIX or request.path.startswith(control.PREFIX + "/"):
            try:
                return await handler(request)
            except control.ControlError as exc:
                return web.json_response({"error": str(exc)}, status=400)
            except web.HTTPException as exc:
                return web.json_response({"error": exc.reason}, status=exc.status)
            except Exception as exc:  # a fault of the server itself must not end it
                traceback.print_exc(file=sys.stderr)
                return web.json_response({"error": "server fault: %s" % exc}, status=500)
        record = recorder.start(request)
        await recorder.changed()
        try:
            response = await _answer(request, handler, record)
        except web.HTTPException as exc:
            response = json_response(error_document(request.path, exc.status, exc.reason), exc.status)
        except ApiError as error:
            response = error_response(request.path, error)
        except Exception as exc:  # a fault of the server itself must not end it
            traceback.print_exc(file=sys.stderr)
            response = json_response(error_document(request.path, 500, "server fault: %s" % exc), 500)
        recorder.answered(record, 0 if record["fault"] == "drop" else response.status)
        if verbose:
            print("%s %s -> %d %s" % (request.method, request.path, response.status, record["error"]),
                  file=sys.stderr, flush=True)
        await recorder.changed()
        return response

    async def _answer(request, handler, record):
        await envelope.inspect(request, state, record)
        rule = faults.take(request.method, request.path)
        request["fault"] = rule
        if rule is None:
            return await handler(request)
        record["fault"] = rule.kind
        if rule.delay_ms > 0 and rule.kind not in ("late", "trickle"):
            await asyncio.sleep(rule.delay_ms / 1000.0)
        if rule.kind == "drop":
            return _drop(request)
        if rule.kind == "hang":
            return await _hang(request)
        if rule.kind == "hold" and not await faults.hold():
            return _drop(request)
        if rule.kind == "huge":
            return await _huge(request, rule)
        replaced = _fault_response(request, rule)
        if replaced is not None:
            return replaced
        response = await handler(request)
        if rule.kind == "cut":
            return await _cut(request, response, rule)
        if rule.kind == "trickle":
            return await _trickle(request, response, rule)
        if rule.kind == "bad_etag" and "ETag" in response.headers:
            response.headers["ETag"] = '"%s"' % ("0" * 32)
        if rule.kind == "late":
            await asyncio.sleep(rule.delay_ms / 1000.0)
        return response

    app = web.Application(middlewares=[middleware], client_max_size=MAX_BODY)
    app["state"] = state
    app["faults"] = faults
    app["recorder"] = recorder
    publisher_url = os.environ.get(PUBLISHER_ENV, "")
    if publisher_url:
        publisher = Publisher(publisher_url, state)
        state.on_push = publisher.push

        async def close_publisher(_app):
            await publisher.close()
        app.on_cleanup.append(close_publisher)

    def bind(route):
        if route.auth:
            async def call(request):
                return await routes.run(route, request, state)
        else:
            async def call(request):
                return await route.handler(request, state)
        return call

    for route in routes.ROUTES:
        app.router.add_route(route.method, route.path, bind(route))
    control.setup(app, state, faults, recorder)
    return app
