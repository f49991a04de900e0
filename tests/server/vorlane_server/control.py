"""Control interface for tests, under /__control/ (a prefix no client uses).

Everything here is plain JSON in and out, without envelope or session.
"""

import base64
import binascii
import json
import uuid

from aiohttp import web

from . import crypto
from .state import DEFAULT_CONFIG, KINDS, MediaFile
from .user_keys import UserKeys

PREFIX = "/__control"


class ControlError(Exception):
    pass


def reply(value, status=200):
    return web.json_response(value, status=status)


async def body(request):
    raw = await request.read()
    if not raw:
        return {}
    try:
        value = json.loads(raw.decode("utf-8"))
    except (UnicodeDecodeError, ValueError, RecursionError) as exc:
        raise ControlError("body is not JSON") from exc
    if not isinstance(value, dict):
        raise ControlError("body is not a JSON object")
    return value


def _hash(text):
    try:
        return crypto.normalise_hash(text)
    except crypto.CryptoError as exc:
        raise ControlError("not a key hash: %s" % exc) from exc


def _user_json(user, state):
    return {"pk_hash": user.pk_hash, "pk_hash_standard": crypto.b64_std(crypto.unb64_url(user.pk_hash)),
            "user_id": user.user_id, "public_key": crypto.b64_url(user.public_der),
            "name": user.name, "organisation": user.organisation, "position": user.position,
            "avatar": user.avatar, "is_slave": user.is_slave, "linked_main": user.linked_main,
            "blocks": list(user.blocks), "contacts": list(user.contacts),
            "push_tokens": list(user.push_tokens), "contact_link": user.contact_link}


PROFILE_KEYS = ("name", "organisation", "position", "avatar", "is_slave", "contact_link")


def _profile(spec):
    out = {}
    for key in PROFILE_KEYS:
        if key in spec:
            wanted = bool if key == "is_slave" else str
            if not isinstance(spec[key], wanted):
                raise ControlError("%s must be a %s" % (key, wanted.__name__))
            out[key] = spec[key]
    return out


def setup(app, state, faults, recorder):
    routes = web.RouteTableDef()
    # Not reset with the state: a client may still know the users made before.
    user_keys = UserKeys()

    @routes.get(PREFIX + "/health")
    async def health(request):
        return reply({"ok": True})

    @routes.post(PREFIX + "/reset")
    async def reset(request):
        state.reset()
        faults.clear()
        recorder.clear()
        return reply({"ok": True})

    @routes.get(PREFIX + "/config")
    async def get_config(request):
        return reply(state.config)

    @routes.post(PREFIX + "/config")
    async def set_config(request):
        spec = await body(request)
        for key, value in spec.items():
            if key not in DEFAULT_CONFIG:
                raise ControlError("unknown config key %s" % key)
            if type(value) is not type(DEFAULT_CONFIG[key]):
                raise ControlError("config key %s has the wrong type" % key)
            if key in ("page_size", "session_key_length") and not 1 <= value <= 4096:
                raise ControlError("%s must be 1 to 4096" % key)
            if key == "nothing_newer" and value not in ("error", "empty"):
                raise ControlError("nothing_newer must be error or empty")
            if key == "invite_from" and value not in ("exclusive", "inclusive"):
                raise ControlError("invite_from must be exclusive or inclusive")
            if key == "group_hashes" and value not in ("url", "standard"):
                raise ControlError("group_hashes must be url or standard")
            if key == "contact_links" and value not in ("short", "long"):
                raise ControlError("contact_links must be short or long")
        state.config.update(spec)
        return reply(state.config)

    @routes.post(PREFIX + "/users")
    async def create_user(request):
        """Registers a user from "public_key" (URL-safe Base64 DER) or a fresh key pair."""
        spec = await body(request)
        unknown = set(spec) - set(PROFILE_KEYS) - {"public_key"}
        if unknown:
            raise ControlError("unknown user keys: %s" % ", ".join(sorted(unknown)))
        private = None
        if "public_key" in spec:
            try:
                public = crypto.unb64_any(spec["public_key"])
                crypto.load_public_der(public)
            except (crypto.CryptoError, TypeError) as exc:
                raise ControlError("public_key is no RSA public key DER") from exc
        else:
            private, public = user_keys.next_pair()
        user = state.add_user(public, **_profile(spec))
        out = _user_json(user, state)
        if private is not None:
            out["private_key"] = crypto.b64_url(private)
        return reply(out)

    @routes.get(PREFIX + "/users")
    async def list_users(request):
        return reply({"users": [_user_json(u, state) for u in state.users.values()]})

    @routes.patch(PREFIX + "/users/{pk_hash}")
    async def patch_user(request):
        user = state.users.get(_hash(request.match_info["pk_hash"]))
        if user is None:
            raise ControlError("unknown user")
        for key, value in _profile(await body(request)).items():
            setattr(user, key, value)
        return reply(_user_json(user, state))

    @routes.get(PREFIX + "/sessions")
    async def sessions(request):
        return reply({"sessions": [{"udid": s.udid, "pk_hash": s.pk_hash, "session_id": s.session_id,
                                    "session_key": s.session_key.hex()} for s in state.sessions.values()]})

    @routes.get(PREFIX + "/faults")
    async def list_faults(request):
        return reply({"faults": [r.to_json() for r in faults.rules]})

    @routes.post(PREFIX + "/faults")
    async def add_fault(request):
        try:
            rule = faults.add(await body(request))
        except (TypeError, ValueError) as exc:
            raise ControlError(str(exc)) from exc
        return reply(rule.to_json())

    @routes.post(PREFIX + "/faults/release")
    async def release_held(request):
        faults.release()
        return reply({"ok": True})

    @routes.delete(PREFIX + "/faults")
    async def clear_faults(request):
        faults.clear()
        return reply({"ok": True})

    @routes.get(PREFIX + "/requests")
    async def requests(request):
        """Recorded requests; with min_count, waits (up to timeout_ms) until that many were
        answered (arrived=1: until that many arrived)."""
        q = request.query
        try:
            selector = {"path": q.get("path", ""), "method": q.get("method", ""),
                        "since": int(q.get("since", "0"))}
            min_count = int(q.get("min_count", "0"))
            timeout = int(q.get("timeout_ms", "10000")) / 1000.0
            answered = q.get("arrived", "0") != "1"
        except ValueError as exc:
            raise ControlError("since, min_count and timeout_ms are integers") from exc
        if min_count > 0:
            entries = await recorder.wait(min_count, timeout, answered, **selector)
        else:
            entries = recorder.select(**selector)
        return reply({"requests": entries})

    @routes.delete(PREFIX + "/requests")
    async def clear_requests(request):
        recorder.clear()
        return reply({"ok": True})

    @routes.get(PREFIX + "/outbox/{pk_hash}")
    async def outbox(request):
        """Push events queued for a user; drain=1 empties the list."""
        pk_hash = _hash(request.match_info["pk_hash"])
        events = state.outboxes.get(pk_hash, [])
        out = list(events)
        if request.query.get("drain") == "1":
            events.clear()
        return reply({"events": out})

    @routes.post(PREFIX + "/push")
    async def push(request):
        spec = await body(request)
        if not isinstance(spec.get("event"), dict) or not isinstance(spec.get("to"), str):
            raise ControlError("push needs {to, event}")
        state.push(_hash(spec["to"]), spec["event"])
        return reply({"ok": True})

    @routes.get(PREFIX + "/feature_flags")
    async def get_flags(request):
        return reply(state.feature_flags)

    @routes.put(PREFIX + "/feature_flags")
    async def set_flags(request):
        state.feature_flags = await body(request)
        return reply(state.feature_flags)

    @routes.get(PREFIX + "/messages/{pk_hash}")
    async def messages(request):
        kind = request.query.get("kind", "message")
        if kind not in KINDS:
            raise ControlError("kind is message or signalmessage")
        items = state.inbox(_hash(request.match_info["pk_hash"]), kind)
        return reply({"messages": [i.to_json() for i in items]})

    @routes.post(PREFIX + "/messages")
    async def inject_message(request):
        """Stores an item as if a peer had posted it: {kind, to, from, message (Base64), groupudid, outgoing}."""
        spec = await body(request)
        kind = spec.get("kind", "message")
        if kind not in KINDS:
            raise ControlError("kind is message or signalmessage")
        try:
            message = crypto.unb64_any(spec.get("message", ""))
        except crypto.CryptoError as exc:
            raise ControlError("message is not Base64") from exc
        to, sender = _hash(spec.get("to", "")), _hash(spec.get("from", ""))
        outgoing = spec.get("outgoing", False)
        groupudid = spec.get("groupudid", "")
        if not isinstance(outgoing, bool) or not isinstance(groupudid, str):
            raise ControlError("outgoing is a bool, groupudid a string")
        item = state.deliver(to, kind, sender, sender, message, outgoing, groupudid)
        return reply(item.to_json())

    def _known_sync(request):
        sync = state.syncs.get(request.match_info["sync_id"])
        if sync is None:
            raise ControlError("unknown sync id")
        return sync

    @routes.post(PREFIX + "/syncs/{sync_id}/snapshot")
    async def sync_snapshot(request):
        """Plays the main device handing its snapshot to a sync: {"data" (Base64), "main"?}.

        Stores the file, links the syncing device to "main" (when given) and pushes
        syncFileReceived to it, as the main device's upload and PUT do.
        """
        sync = _known_sync(request)
        spec = await body(request)
        try:
            data = base64.b64decode(spec.get("data", ""), validate=True)
        except (binascii.Error, ValueError) as exc:
            raise ControlError("data is not Base64") from exc
        main = _hash(spec["main"]) if spec.get("main") else ""
        media = MediaFile(uuid=str(uuid.uuid4()), data=data, owner=main or sync.creator,
                          created=state.now())
        state.media[media.uuid] = media
        sync.file_uuid = media.uuid
        if main:
            sync.main = main
            if sync.creator in state.users:
                state.users[sync.creator].linked_main = main
        state.push(sync.creator, {"why": "syncFileReceived", "file_uuid": media.uuid})
        return reply({"file_uuid": media.uuid})

    @routes.post(PREFIX + "/syncs/{sync_id}/state")
    async def sync_state(request):
        """Plays the main device reporting a state: {"state"}; pushes syncStateChanged."""
        sync = _known_sync(request)
        spec = await body(request)
        if not isinstance(spec.get("state"), str):
            raise ControlError("state is a string")
        sync.state = spec["state"]
        state.push(sync.creator, {"why": "syncStateChanged", "state": sync.state})
        return reply({"ok": True})

    @routes.get(PREFIX + "/state")
    async def dump(request):
        return reply({
            "groups": [dict(g.info(), creator=g.creator, deleted=g.deleted,
                            all_members={h: {"role": m.role, "active": m.active,
                                             "invitation": m.invitation, "permissions": m.permissions}
                                         for h, m in g.members.items()})
                       for g in state.groups.values()],
            "friend_requests": [r.to_json() for r in state.friend_requests.values()],
            "media": {u: {"size": len(m.data), "etag": m.etag, "owner": m.owner}
                      for u, m in state.media.items()},
            "call_sessions": [vars(s) for s in state.call_sessions.values()],
            "conferences": [vars(c) for c in state.conferences.values()],
            "call_reports": state.call_reports,
            "syncs": [vars(s) for s in state.syncs.values()],
        })

    app.add_routes(routes)
