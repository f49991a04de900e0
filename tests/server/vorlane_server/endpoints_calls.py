"""One-to-one call sessions, device sync and call reports."""

import uuid

from .envelope import bad, fail
from .routes import api
from .state import CallSession, Sync


# ------------------------------------------------------------ call sessions

@api("POST", "/api/session", keys=("contact", "iscall"))
async def post_session(ctx):
    callee = ctx.params.hash("contact")
    if ctx.params.bool("iscall") is not True:
        raise bad("iscall is sent only as true")
    ctx.known_user(callee)
    session = CallSession(id=str(uuid.uuid4()), caller=ctx.me, callee=callee)
    ctx.state.call_sessions[session.id] = session
    turns = ctx.state.config["turns"]
    ctx.state.push(callee, {"why": "incoming", "session": session.id, "yourpeer": ctx.me,
                            "turns": turns})
    return {"session": session.id, "turns": turns}


def _call_session(ctx):
    session = ctx.state.call_sessions.get(ctx.params.str("session"))
    if session is None or ctx.me not in (session.caller, session.callee):
        raise fail(404, "unknown call session")
    return session


@api("PUT", "/api/session", keys=("session",))
async def put_session(ctx):
    session = _call_session(ctx)
    session.state = "picked"
    ctx.state.push(ctx.me, {"why": "picked", "session": session.id})
    return {"session": session.id}


@api("DELETE", "/api/session", keys=("session",))
async def delete_session(ctx):
    session = _call_session(ctx)
    del ctx.state.call_sessions[session.id]
    for party in (session.caller, session.callee):
        ctx.state.push(party, {"why": "reset", "session": session.id})
    return {"session": session.id}


# -------------------------------------------------------------- device sync
# The linking desktop asks for a sync id; the main device uploads the
# snapshot and names it with PUT {file_uuid, sync_id}, which links the
# desktop to the main account: from then on the desktop acts for that account.

def _sync(ctx):
    sync = ctx.state.syncs.get(ctx.params.str("sync_id"))
    if sync is None:
        raise fail(404, "unknown sync id")
    return sync


def _own_syncs(ctx):
    """The syncs the calling device made, oldest first."""
    return [s for s in ctx.state.syncs.values() if s.creator == ctx.device]


def _other_party(ctx, sync):
    return sync.main if ctx.device == sync.creator else sync.creator


@api("GET", "/api/sync", keys=("master",))
async def get_sync(ctx):
    if ctx.params.bool("master"):
        return {"slaves": [s.to_json() for s in ctx.state.syncs.values() if s.main == ctx.device]}
    if ctx.state.config["stuck_sync_state"]:
        return {"state": ctx.state.config["stuck_sync_state"]}
    own = _own_syncs(ctx)
    return {"state": own[-1].state if own else ""}


@api("POST", "/api/sync", keys=("client_description",))
async def post_sync(ctx):
    sync = Sync(id=str(uuid.uuid4()), creator=ctx.device,
                client_description=ctx.params.str("client_description"),
                last_active=ctx.state.now())
    ctx.state.syncs[sync.id] = sync
    return {"sync_id": sync.id}


@api("PUT", "/api/sync", keys=("sync_id", "file_uuid", "state"))
async def put_sync(ctx):
    p = ctx.params
    if p.has("file_uuid") == p.has("state"):
        raise bad("exactly one of file_uuid and state")
    sync = _sync(ctx)
    sync.last_active = ctx.state.now()
    if p.has("file_uuid"):
        if ctx.device == sync.creator:
            raise fail(409, "the linking device cannot upload its own snapshot")
        sync.file_uuid = p.str("file_uuid")
        sync.main = ctx.device
        ctx.state.users[sync.creator].linked_main = ctx.device
        ctx.state.push(sync.creator, {"why": "syncFileReceived", "file_uuid": sync.file_uuid})
    else:
        sync.state = p.str("state")
        other = _other_party(ctx, sync)
        if other:
            ctx.state.push(other, {"why": "syncStateChanged", "state": sync.state})
    return {"result": "success"}


@api("DELETE", "/api/sync", keys=("sync_id",))
async def delete_sync(ctx):
    # An empty id names the calling device's own newest sync, the one GET reports the state of
    # (a main device that made a sync while it was a secondary one knows no id of it).
    own = _own_syncs(ctx)
    if not ctx.params.str("sync_id") and own:
        sync = own[-1]
    else:
        sync = _sync(ctx)
    if ctx.device not in (sync.creator, sync.main):
        raise fail(403, "not a party of this sync")
    del ctx.state.syncs[sync.id]
    creator = ctx.state.users.get(sync.creator)
    if creator is not None and creator.linked_main == sync.main:
        creator.linked_main = ""
    other = _other_party(ctx, sync)
    if other:
        ctx.state.push(other, {"why": "syncRemoved"})
    return {"result": "success"}


# ------------------------------------------------------------- call reports

@api("POST", "/api/call/report", keys=("call_id", "receiver", "start_time", "end_time",
                                       "connected_time", "answer_time"))
async def call_report(ctx):
    p = ctx.params
    report = {k: p.str(k) for k in ("call_id", "receiver", "start_time")}
    for key in ("end_time", "connected_time", "answer_time"):
        if p.has(key):
            if not p.str(key):
                raise bad("%s present but empty" % key)
            report[key] = p.str(key)
    report["reporter"] = ctx.me
    ctx.state.call_reports.append(report)
    return {"result": "success"}
