"""Posting and fetching messages and service messages.

A post is kept as one item per receiving account: for a user receiver the
receiver's copy, plus the sender's own-devices copy when one was sent; for a
group the receiver's copy for every other active member and the own copy
(or, without one, the group copy) for the sender. A post to the account itself
or to one of its devices is one outgoing item in the account's inbox, "from"
naming the key hash it was posted to: the writing device's own for the
own-device service messages, so the account's other devices tell it apart. Items are fetched after a
last id; ids are fixed-width decimal texts, so their text order is the order
in which they were stored.
"""

from . import crypto
from .envelope import ApiError, bad, fail
from .routes import api
from .state import KINDS


def _decode(text, key):
    try:
        return crypto.unb64_url(text)
    except crypto.CryptoError as exc:
        raise bad("%s is not URL-safe Base64 with padding" % key) from exc


def group_for_sender(ctx, groupudid):
    group = ctx.state.groups.get(groupudid)
    if group is None or group.deleted:
        raise fail(404, "unknown group")
    member = group.member(ctx.me)
    if member is None:
        raise fail(403, "not a member of the group")
    return group, member


def post_kind(kind):
    async def post(ctx):
        p = ctx.params
        message = _decode(p.str("message"), "message")
        sender_content = _decode(p.str("sender_content"), "sender_content") if p.has("sender_content") else b""
        dedup = p.str("deduplication_id", optional=True)
        if p.has("hash") == p.has("groupudid"):
            raise bad("exactly one of hash and groupudid")
        # A post to the account itself or to one of its devices (the favourites chat, the
        # own-device service messages) may leave the receiver copy empty: the own-devices copy is
        # the message then.
        to_self = p.has("hash") and ctx.state.identity(p.hash("hash")) == ctx.me
        if not message and not (to_self and sender_content):
            raise fail(400, "empty message")
        if p.has("sender_content") and not sender_content:
            raise bad("sender_content present but empty")
        if p.has("deduplication_id") and not dedup:
            raise bad("deduplication_id present but empty")
        group = None
        receiver = ""
        if p.has("groupudid"):
            group, member = group_for_sender(ctx, p.str("groupudid"))
            if "send_message" not in member.permissions:
                raise fail(403, "no permission to send messages to the group")
        else:
            receiver = p.hash("hash")
            ctx.known_user(receiver)
            # A post to a user who blocked the sender is forbidden outright (HTTP 403).
            if ctx.me in ctx.state.users[receiver].blocks:
                raise ApiError(403, 403, "the receiver blocked the sender")
        if dedup:
            # Each device numbers its own posts: two devices of one account may use one id.
            key = (kind, ctx.device, dedup)
            if key in ctx.state.dedup:
                return {"duplicate": True}
            ctx.state.dedup.add(key)
        if to_self:
            items = ctx.state.post_to_self(kind, ctx.me, receiver, sender_content or message)
        else:
            items = ctx.state.post(kind, ctx.me, message, sender_content, receiver, group)
        return {"ids": [i.id for i in items]}
    return post


def get_kind(kind):
    async def get(ctx):
        last_id = ctx.params.str("lastid")
        items, new_last = ctx.state.fetch(ctx.me, kind, last_id)
        if not items and ctx.state.config["nothing_newer"] == "error":
            raise fail(404, "nothing newer")
        return {"last_id": new_last, "messages": [i.to_json() for i in items]}
    return get


for _kind in KINDS:
    api("POST", "/api/" + _kind, keys=("message", "sender_content", "deduplication_id", "hash",
                                       "groupudid"))(post_kind(_kind))
    api("GET", "/api/" + _kind, keys=("lastid",))(get_kind(_kind))
