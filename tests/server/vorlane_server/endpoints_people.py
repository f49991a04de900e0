"""Block list, feature flags, friend requests, public keys, profiles and contacts."""

import re
import secrets

from . import crypto
from .envelope import bad, fail
from .routes import api
from .state import FriendRequest, iso

USER_ID = re.compile(r"^[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}$")
FRIEND_STATUSES = ("pending", "accepted", "rejected", "removed")
DIRECTIONS = ("any", "incoming", "outgoing")


# ------------------------------------------------------------------ blocks

@api("GET", "/api/block", keys=("from", "limit"))
async def get_block(ctx):
    start = ctx.params.int("from")
    limit = ctx.params.int("limit")
    if start < 0 or limit < 0:
        raise bad("from and limit must not be negative")
    # A stuck server answers the first page for every one, and echoes the "from" asked.
    first = 0 if ctx.state.config["stuck_paging"] else start
    return {"from": start, "limit": limit, "records": ctx.user.blocks[first:first + limit]}


@api("POST", "/api/block", keys=("block", "unblock", "unblockAll"))
async def post_block(ctx):
    block = ctx.params.hash_list("block")
    unblock = ctx.params.hash_list("unblock")
    unblock_all = ctx.params.bool("unblockAll")
    blocks = ctx.user.blocks
    if unblock_all:
        blocks.clear()
    blocks[:] = [h for h in blocks if h not in unblock]
    blocks.extend(h for h in dict.fromkeys(block) if h not in blocks)
    ctx.state.push(ctx.me, {"why": "blocks_list_update"})
    return {"records": list(blocks)}


# ----------------------------------------------------------- feature flags

@api("GET", "/api/ff")
async def feature_flags(ctx):
    return dict(ctx.state.feature_flags)


# --------------------------------------------------------- friend requests

@api("POST", "/api/friend", keys=("fingerprint", "message"))
async def post_friend(ctx):
    receiver = ctx.params.hash("fingerprint")
    message = ctx.params.str("message")
    ctx.known_user(receiver)
    if receiver == ctx.me:
        raise fail(409, "a friend request to oneself")
    existing = ctx.state.friend_request(ctx.me, receiver)
    if existing is not None and existing.status == "accepted":
        raise fail(409, "already friends")
    request = FriendRequest(inviter=ctx.me, receiver=receiver, status="pending", message=message,
                            name=ctx.user.name, time_updated=ctx.state.now())
    ctx.state.set_friend_request(request)
    ctx.state.push(receiver, dict(request.to_json(), why="friend_request"))
    return request.to_json()


@api("PUT", "/api/friend", keys=("fingerprint", "action"))
async def put_friend(ctx):
    other = ctx.params.hash("fingerprint")
    action = ctx.params.str("action")
    request = ctx.state.friend_request(ctx.me, other)
    if request is None:
        raise fail(404, "no friend request between these users")
    if action in ("accept", "reject"):
        if request.receiver != ctx.me or request.status != "pending":
            raise fail(409, "no pending request from this user to accept or reject")
        request.status = "accepted" if action == "accept" else "rejected"
    elif action == "remove":
        request.status = "removed"
    else:
        raise fail(400, "unknown action %s" % action)
    request.time_updated = ctx.state.now()
    ctx.state.push(other, dict(request.to_json(), why="friend_request"))
    return request.to_json()


@api("GET", "/api/friend/list", keys=("from", "limit", "status", "direction"))
async def friend_list(ctx):
    since = ctx.params.time("from")
    limit = ctx.params.int("limit")
    statuses = ctx.params.str_list("status")
    direction = ctx.params.str("direction")
    if direction not in DIRECTIONS:
        raise bad("direction must be one of %s" % ", ".join(DIRECTIONS))
    if any(s not in FRIEND_STATUSES for s in statuses):
        raise bad("unknown friend request status")
    def mine(r):
        if direction == "incoming":
            return r.receiver == ctx.me
        if direction == "outgoing":
            return r.inviter == ctx.me
        return ctx.me in (r.inviter, r.receiver)
    if ctx.state.config["stuck_paging"]:
        since = 0
    records = sorted((r for r in ctx.state.friend_requests.values()
                      if mine(r) and r.status in statuses and r.time_updated > since),
                     key=lambda r: r.time_updated)
    return {"records": [r.to_json() for r in records[:max(limit, 0)]]}


# ------------------------------------------------------------- public keys

@api("GET", "/api/pubkey", keys=("contacts",))
async def get_pubkey(ctx):
    out = []
    forged = ctx.state.config["forged_pubkeys"]
    omitted = ctx.state.config["omitted_pubkeys"]
    for pk_hash in ctx.params.hash_list("contacts"):
        if pk_hash in omitted:
            continue
        user = ctx.state.users.get(pk_hash)
        if pk_hash in forged:
            out.append({"hash": pk_hash, "pubkey": forged[pk_hash]})
            continue
        out.append({"hash": pk_hash, "pubkey": crypto.b64_url(user.public_der) if user else ""})
    return {"pubkeys": out}


# ---------------------------------------------------------------- profiles

def _user_by_path_id(ctx):
    user_id = ctx.request.match_info["user_id"]
    if not USER_ID.match(user_id):
        raise bad("user id is not a UUID")
    user = ctx.state.user_by_id(user_id)
    if user is None:
        raise fail(404, "unknown user id")
    return user


@api("GET", "/api/v3/users/me")
async def get_me(ctx):
    return {"profile": ctx.user.profile()}


@api("PATCH", "/api/v3/users/me", keys=("name", "organisation", "position", "avatar"),
     carriage="json")
async def patch_me(ctx):
    changes = {k: ctx.params.str(k) for k in ("name", "organisation", "position", "avatar")
               if ctx.params.has(k)}
    user = ctx.user
    for key, value in changes.items():
        setattr(user, key, value)
    user.time_profile_update = ctx.state.now()
    ctx.state.push(ctx.me, dict(changes, why="profile"))
    for other in ctx.state.users.values():
        if user.pk_hash in other.contacts:
            ctx.state.push(other.pk_hash, dict(user.profile(), why="profile_update"))
    return {"profile": user.profile()}


@api("GET", "/api/v3/users/{user_id}")
async def get_user(ctx):
    return {"profile": _user_by_path_id(ctx).profile()}


@api("GET", "/api/v3/users/{user_id}/public_link")
async def public_link(ctx):
    user = _user_by_path_id(ctx)
    return {"fingerprint": user.pk_hash, "contact_link": user.contact_link}


@api("GET", "/api/v3/users", keys=("fingerprints_list", "last_update"))
async def get_users(ctx):
    users = ctx.state.users
    if ctx.params.has("fingerprints_list"):
        if ctx.params.has("last_update"):
            raise bad("fingerprints_list and last_update exclude each other")
        wanted = ctx.params.hash_list("fingerprints_list")
        found = [users[h] for h in dict.fromkeys(wanted) if h in users]
    else:
        since = ctx.params.time("last_update", optional=True)
        found = [u for u in users.values() if u.time_profile_update > since]
    return {"profiles": [u.profile() for u in found]}


@api("POST", "/api/v3/contacts", keys=("contacts",), carriage="json")
async def post_contacts(ctx):
    contacts = ctx.params.hash_list("contacts")
    ctx.user.contacts = list(dict.fromkeys(contacts))
    users = ctx.state.users
    return {
        "serverTime": ctx.state.now(),
        "random": secrets.token_hex(8),
        "fingerprints": {h: iso(users[h].last_active) if users[h].last_active else ""
                         for h in ctx.user.contacts if h in users},
    }
