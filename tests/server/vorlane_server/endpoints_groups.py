"""Groups, group calls and memberships.

Group ids are braced UUIDs. The creator is the owner (every permission but
leaving); an invited member gets the member permissions. A removed member keeps its
membership record with the permissions ["unknown"], so that its next load of
changed invitations tells it that it left. Each group-action "message" a
request carries is stored as a service message of the group, before a
removal takes effect, so that the member concerned receives it too.
"""

import secrets

from . import crypto
from .envelope import bad, fail
from .routes import api, as_hash
from .state import MEMBER_PERMISSIONS, OWNER_PERMISSIONS, Conference, iso, parse_iso


def _hash_out(ctx, pk_hash):
    """A member's key hash in the alphabet the config "group_hashes" asks for."""
    if ctx.state.config["group_hashes"] == "standard":
        return crypto.b64_std(crypto.unb64_url(pk_hash))
    return pk_hash


def _record_out(ctx, record):
    return dict(record, inviter=_hash_out(ctx, record["inviter"]))


def _group(ctx, groupudid, need=None):
    group = ctx.state.groups.get(groupudid)
    if group is None or group.deleted:
        raise fail(404, "unknown group")
    member = group.member(ctx.me)
    if member is None:
        raise fail(403, "not a member of the group")
    if need and need not in member.permissions:
        raise fail(403, "no permission %s in the group" % need)
    return group


def _action_message(ctx, group, text, key):
    """Stores one sealed group action as a service message of the group."""
    if not text:
        return
    try:
        sealed = crypto.unb64_url(text)
    except crypto.CryptoError as exc:
        raise bad("%s is not URL-safe Base64 with padding" % key) from exc
    ctx.state.post("signalmessage", ctx.me, sealed, group=group)


def _contacts(ctx, key="contacts"):
    """The {"hash", "invitation", "message"} objects of a "contacts" array, checked."""
    out = []
    for entry in ctx.params.list(key):
        if not isinstance(entry, dict) or set(entry) != {"hash", "invitation", "message"}:
            raise bad("each %s entry must be {hash, invitation, message}" % key)
        if not all(isinstance(entry[k], str) for k in entry):
            raise bad("%s entry values must be strings" % key)
        pk_hash = as_hash(entry["hash"], key + ".hash")
        ctx.known_user(pk_hash)
        out.append((pk_hash, entry["invitation"], entry["message"]))
    return out


def _announce_invites(ctx, group, new_members):
    state = ctx.state
    for pk_hash in new_members:
        record = group.invite_record(pk_hash)
        state.push(pk_hash, {"why": "invite", "groupudid": group.uuid, "groupname": group.title,
                             "invitation": record["invitation"], "public_key": group.public_key,
                             "permissions": record["permissions"], "role": record["role"],
                             "time_updated": record["time_updated"], "is_support": group.is_support,
                             "inviter": _hash_out(ctx, ctx.me)})
    for member in group.active_members():
        if member.pk_hash not in new_members:
            state.push(member.pk_hash, {"why": "update", "groupudid": group.uuid,
                                        "invited": [_hash_out(ctx, h) for h in new_members]})


# ---------------------------------------------------------------- groups

@api("GET", "/api/v2/group", keys=("group_uuid",))
async def get_group(ctx):
    info = _group(ctx, ctx.params.str("group_uuid")).info()
    for member in info["members"]:
        member["peer_hash"] = _hash_out(ctx, member["peer_hash"])
    return info


@api("POST", "/api/group", keys=("name", "contacts", "public", "issupport", "self_invitation"))
async def post_group(ctx):
    p = ctx.params
    name = p.str("name")
    contacts = _contacts(ctx)
    public_key = p.str("public")
    is_support = p.bool("issupport")
    self_invitation = p.str("self_invitation")
    try:
        crypto.load_public_der(crypto.unb64_url(public_key))
    except crypto.CryptoError as exc:
        raise bad("public is not the URL-safe Base64 of a public key DER") from exc
    group = ctx.state.new_group(name, public_key, is_support, ctx.me, self_invitation)
    added = []
    for pk_hash, invitation, _ in contacts:
        if pk_hash != ctx.me and pk_hash not in added:
            ctx.state.add_member(group, pk_hash, invitation, ctx.me)
            added.append(pk_hash)
    for index, (_, _, message) in enumerate(contacts):
        _action_message(ctx, group, message, "contacts[%d].message" % index)
    _announce_invites(ctx, group, added)
    return {"groupudid": group.uuid}


@api("PUT", "/api/group", keys=("groupudid", "name"))
async def put_group(ctx):
    group = _group(ctx, ctx.params.str("groupudid"), "change_group_info")
    group.title = ctx.params.str("name")
    group.time_updated = ctx.state.now()
    for member in group.active_members():
        member.time_updated = ctx.state.now()
        ctx.state.push(member.pk_hash, {"why": "update", "groupudid": group.uuid, "title": group.title})
    return {}


@api("DELETE", "/api/group", keys=("udid",))
async def delete_group(ctx):
    group = _group(ctx, ctx.params.str("udid"), "delete_group")
    members = group.active_members()
    for member in members:
        ctx.state.remove_member(group, member.pk_hash)
        ctx.state.push(member.pk_hash, {"why": "delete", "groupudid": group.uuid, "deleteby": ctx.me})
    group.deleted = True
    ctx.state.conferences.pop(group.uuid, None)
    return {}


# ------------------------------------------------------------ group calls

def _conference_json(conf):
    return {"groupUdid": conf.groupudid, "sessionId": conf.session_id, "starter": conf.starter,
            "participants": list(conf.participants), "start_time": iso(conf.started)}


@api("POST", "/api/group/call", keys=("groupudid", "sessionId"))
async def post_group_call(ctx):
    group = _group(ctx, ctx.params.str("groupudid"))
    session_id = ctx.params.str("sessionId")
    conf = ctx.state.conferences.get(group.uuid)
    if conf is None:
        conf = Conference(groupudid=group.uuid, session_id=session_id, starter=ctx.me,
                          started=ctx.state.now(), room=secrets.randbelow(10**9),
                          pin=secrets.token_hex(4), secret=secrets.token_hex(8))
        ctx.state.conferences[group.uuid] = conf
        for member in group.active_members():
            ctx.state.push(member.pk_hash, {
                "why": "conference", "groupudid": group.uuid, "groupname": group.title,
                "pmSessionId": session_id, "sessionId": session_id, "secret": conf.secret,
                "pin": conf.pin, "room": conf.room, "handlerId": "", "mediaserver": "",
                "turns": ctx.state.config["turns"]})
    if ctx.me not in conf.participants:
        conf.participants.append(ctx.me)
    return _conference_json(conf)


@api("GET", "/api/group/call", keys=("groupudid",))
async def get_group_call(ctx):
    if ctx.params.has("groupudid"):
        uuids = [_group(ctx, ctx.params.str("groupudid")).uuid]
    else:
        uuids = [g.uuid for g in ctx.state.groups.values() if not g.deleted and g.member(ctx.me)]
    return {"conferences": [_conference_json(ctx.state.conferences[u]) for u in uuids
                            if u in ctx.state.conferences]}


@api("PUT", "/api/group/call", keys=("groupudid",))
async def put_group_call(ctx):
    """Joins the running conference, or leaves it when already in; the last to leave ends it."""
    group = _group(ctx, ctx.params.str("groupudid"))
    conf = ctx.state.conferences.get(group.uuid)
    if conf is None:
        raise fail(404, "no conference in the group")
    if ctx.me in conf.participants:
        conf.participants.remove(ctx.me)
    else:
        conf.participants.append(ctx.me)
    if not conf.participants:
        del ctx.state.conferences[group.uuid]
        ctx.state.conference_history.append(dict(_conference_json(conf), end_time=iso(ctx.state.now())))
        for member in group.active_members():
            ctx.state.push(member.pk_hash, {"why": "endCall", "groupudid": group.uuid,
                                            "sessionId": conf.session_id})
    return {}


@api("GET", "/api/group/call/list", keys=("groupudid", "from", "limit", "forward"))
async def group_call_list(ctx):
    group = _group(ctx, ctx.params.str("groupudid"))
    since = ctx.params.time("from")
    limit = ctx.params.int("limit")
    forward = ctx.params.bool("forward")
    records = [r for r in ctx.state.conference_history if r["groupUdid"] == group.uuid]
    if forward:
        records = [r for r in records if parse_iso(r["start_time"]) > since]
    else:
        records = [r for r in records if not since or parse_iso(r["start_time"]) < since][::-1]
    return {"records": records[:max(limit, 0)], "limit": limit}


# ------------------------------------------------------------ memberships

@api("GET", "/api/v2/invite", keys=("group_uuid", "from", "limit"))
async def get_invite(ctx):
    p = ctx.params
    if p.has("group_uuid"):
        if p.has("from") or p.has("limit"):
            raise bad("group_uuid goes alone")
        group = ctx.state.groups.get(p.str("group_uuid"))
        if group is None or ctx.me not in group.members:
            raise fail(404, "unknown group")
        return {"groups": [_record_out(ctx, group.invite_record(ctx.me))]}
    since = p.time("from", optional=True)
    limit = p.int("limit")
    mine = sorted(((g, g.members[ctx.me]) for g in ctx.state.groups.values() if ctx.me in g.members),
                  key=lambda gm: gm[1].time_updated)
    inclusive = ctx.state.config["invite_from"] == "inclusive"
    records = [_record_out(ctx, g.invite_record(ctx.me)) for g, m in mine
               if m.time_updated > since or (inclusive and m.time_updated == since)]
    return {"groups": records[:max(limit, 0)]}


@api("POST", "/api/invite", keys=("groupudid", "contacts", "iscall", "currentsession"))
async def post_invite(ctx):
    p = ctx.params
    group = _group(ctx, p.str("groupudid"), "invite_member")
    contacts = _contacts(ctx)
    if p.has("iscall") != p.has("currentsession"):
        raise bad("iscall and currentsession go together")
    if p.has("iscall") and p.bool("iscall") is not True:
        raise bad("iscall is sent only as true")
    session = p.str("currentsession", optional=True)
    added = []
    for pk_hash, invitation, _ in contacts:
        if group.member(pk_hash) is None and pk_hash not in added:
            ctx.state.add_member(group, pk_hash, invitation, ctx.me)
            added.append(pk_hash)
    for index, (_, _, message) in enumerate(contacts):
        _action_message(ctx, group, message, "contacts[%d].message" % index)
    _announce_invites(ctx, group, added)
    conf = ctx.state.conferences.get(group.uuid)
    if session and conf is not None:
        for pk_hash in added:
            ctx.state.push(pk_hash, {"why": "conference", "groupudid": group.uuid,
                                     "groupname": group.title, "pmSessionId": session,
                                     "sessionId": conf.session_id, "secret": conf.secret,
                                     "pin": conf.pin, "room": conf.room, "handlerId": "",
                                     "mediaserver": "", "turns": ctx.state.config["turns"]})
    return {"invited": added}


@api("DELETE", "/api/invite", keys=("groupudid", "contacts", "messages"))
async def delete_invite(ctx):
    group = _group(ctx, ctx.params.str("groupudid"))
    targets = ctx.params.hash_list("contacts")
    messages = ctx.params.obj("messages")
    by_target = {}
    for key, value in messages.items():
        if not isinstance(value, str):
            raise bad("messages values must be strings")
        by_target[as_hash(key, "messages")] = value
    me = group.member(ctx.me)
    for target in targets:
        member = group.member(target)
        if member is None:
            raise fail(404, "%s is not a member of the group" % target)
        if target == ctx.me:
            # The owner has no right to leave: it leaves a group it is alone in, or a support
            # group, which stays with the support account; any other it hands over first.
            if me.role == "owner":
                if len(group.active_members()) > 1 and not group.is_support:
                    raise fail(409, "the owner transfers the ownership before leaving")
            elif "leave_group" not in me.permissions:
                raise fail(403, "no permission to leave the group")
        elif "remove_member" not in me.permissions:
            raise fail(403, "no permission to remove members")
    for target in dict.fromkeys(targets):
        _action_message(ctx, group, by_target.get(target, ""), "messages")
    remaining = [m.pk_hash for m in group.active_members()]
    for target in dict.fromkeys(targets):
        ctx.state.remove_member(group, target)
    for pk_hash in remaining:
        ctx.state.push(pk_hash, {"why": "update", "groupudid": group.uuid,
                                 "excluded": [_hash_out(ctx, h) for h in targets]})
    return {}


@api("PUT", "/api/invite", keys=("group_uuid", "action", "peer_hash", "message"))
async def put_invite(ctx):
    p = ctx.params
    group = _group(ctx, p.str("group_uuid"))
    action = p.str("action")
    peer = p.hash("peer_hash")
    message = p.str("message")
    if action != "transfer_ownership":
        raise fail(400, "unknown action %s" % action)
    old = group.member(ctx.me)
    if old.role != "owner":
        raise fail(403, "only the owner transfers the ownership")
    new = group.member(peer)
    if new is None or peer == ctx.me:
        raise fail(404, "the new owner is not another member of the group")
    _action_message(ctx, group, message, "message")
    now = ctx.state.now()
    old.role, old.permissions, old.time_updated = "member", list(MEMBER_PERMISSIONS), now
    new.role, new.permissions, new.time_updated = "owner", list(OWNER_PERMISSIONS), ctx.state.now()
    result = {"group_uuid": group.uuid, "old_owner": _hash_out(ctx, ctx.me),
              "new_owner": _hash_out(ctx, peer),
              "old_owner_permissions": list(old.permissions),
              "new_owner_permissions": list(new.permissions)}
    for member in group.active_members():
        ctx.state.push(member.pk_hash, dict(result, why="group_ownership_transfer"))
    return result
