"""Media file store: multipart upload, download with byte ranges, HEAD.

Downloads answer 200 with the whole file or 206 with one range
("bytes=N-", "bytes=N-M" or "bytes=-N"); ETag is the quoted lowercase hex
MD5 of the file. A Range the server cannot read is ignored (200), as HTTP
allows; a range that starts at or past the end answers 416.
"""

import re
import uuid

from aiohttp import web

from .envelope import bad
from .routes import api
from .state import MediaFile

FILE_ID = re.compile(r"^[A-Za-z0-9-]{1,64}$")
PREFIX = "/api/v3/media/attachments/"


def _file(request, state):
    file_id = request.match_info["file_uuid"]
    if not FILE_ID.match(file_id):
        raise bad("file id holds characters outside [A-Za-z0-9-]")
    media = state.media.get(file_id)
    if media is None:
        raise web.HTTPNotFound(text="unknown file")
    return media


def _range(header, size):
    """(start, end) inclusive, "unsatisfiable", or None to serve the whole file."""
    match = re.fullmatch(r"\s*bytes\s*=\s*(\d*)\s*-\s*(\d*)\s*", header or "")
    if not match or (not match.group(1) and not match.group(2)):
        return None
    first, last = match.group(1), match.group(2)
    if not first:
        suffix = int(last)
        if suffix == 0 or size == 0:
            return "unsatisfiable"
        return max(size - suffix, 0), size - 1
    start = int(first)
    end = int(last) if last else size - 1
    if last and end < start:
        return None
    if start >= size:
        return "unsatisfiable"
    return start, min(end, size - 1)


def _headers(media):
    return {"ETag": media.etag, "Accept-Ranges": "bytes", "Content-Type": "application/octet-stream"}


def file_response(request, media):
    size = len(media.data)
    headers = _headers(media)
    wanted = _range(request.headers.get("Range"), size)
    if_range = request.headers.get("If-Range")
    if if_range is not None and if_range != media.etag:
        wanted = None
    if wanted == "unsatisfiable":
        headers["Content-Range"] = "bytes */%d" % size
        return web.Response(status=416, headers=headers)
    if wanted is None:
        return web.Response(status=200, body=media.data, headers=headers)
    start, end = wanted
    headers["Content-Range"] = "bytes %d-%d/%d" % (start, end, size)
    return web.Response(status=206, body=media.data[start:end + 1], headers=headers)


@api("POST", PREFIX, carriage="multipart")
async def upload(ctx):
    container = ctx.envelope.part("container")
    if container is None:
        raise bad("upload without a container part")
    media = MediaFile(uuid=str(uuid.uuid4()), data=container.body, owner=ctx.me,
                      created=ctx.state.now())
    ctx.state.media[media.uuid] = media
    return {"fileuuid": media.uuid}


@api("GET", PREFIX + "{file_uuid}")
async def download(ctx):
    return file_response(ctx.request, _file(ctx.request, ctx.state))


@api("HEAD", PREFIX + "{file_uuid}", auth=False)
async def head(request, state):
    """No envelope: a HEAD request carries neither a body nor the query items."""
    media = _file(request, state)
    headers = _headers(media)
    headers["Content-Length"] = str(len(media.data))
    return web.Response(status=200, headers=headers)
