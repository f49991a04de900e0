"""In-memory state of the stand-in server; nothing is persisted.

Every key hash held here is in the canonical form (URL-safe Base64 with
padding). Times are milliseconds since the epoch from one allocator that
never hands out the same value twice, so "changed since" queries that take
the last seen time as an exclusive lower bound never skip or repeat a record.
"""

import base64
import datetime
import hashlib
import json
import os
import time
import uuid
from dataclasses import dataclass, field

from . import crypto

# The owner holds every right but leaving: it hands the group over first (or leaves it alone).
OWNER_PERMISSIONS = [
    "remove_member", "invite_member", "change_group_info", "send_message", "delete_group",
    "delete_others_message_for_all", "delete_self_message_for_all", "clear_chat_for_all",
]
MEMBER_PERMISSIONS = ["invite_member", "send_message", "leave_group", "delete_self_message_for_all"]
REMOVED_PERMISSIONS = ["unknown"]
KINDS = ("message", "signalmessage")
ID_WIDTH = 16  # fetch ids are compared as text by the client: fixed width keeps text order = number order

DEFAULT_CONFIG = {
    "page_size": 50,
    # How a fetch that brings nothing newer is answered: "error" (error code 404, which ends the
    # client's fetch run with its finished signal) or "empty" (no items, the same last id).
    "nothing_newer": "error",
    # How GET /api/v2/invite reads "from": "exclusive" (records changed after it, the default) or
    # "inclusive" (also those changed at that very time, so a page can come again).
    "invite_from": "exclusive",
    "session_key_length": 32,
    "check_session_header": True,
    "strict_carriage": True,
    "contact_link_base": "https://vorlane.invalid/l/",
    # The contact link a new user is given: "long" (the web site's redirect to the import link
    # with the card itself, which a client reads without a lookup) or "short" (the base and an
    # id, which only the web site resolves, and no web site answers for the stand-in server).
    "contact_links": "long",
    "turns": [{"uri": "turn:127.0.0.1:3478", "username": "vorlane", "password": "vorlane"}],
    # Key hash -> URL-safe Base64 DER that GET /api/pubkey answers for it instead of the user's
    # key (a server that files a wrong key under a hash).
    "forged_pubkeys": {},
    # Key hashes that GET /api/pubkey leaves out of its answer (a server that says nothing of them).
    "omitted_pubkeys": [],
    # The friend list and the block list answer their first page whatever is asked, for ever (the
    # block list with the "from" asked).
    "stuck_paging": False,
    # The state GET /api/sync (not "master") answers for every device's own sync, whatever is
    # stored (a server stuck in a state); empty: the stored state.
    "stuck_sync_state": "",
    # How group answers and pushes write members' key hashes (peer_hash, inviter, invited,
    # excluded, old and new owner): "url" (URL-safe, the stored form) or "standard".
    "group_hashes": "url",
}


def iso(ms):
    """ISO 8601 UTC with milliseconds, the form the client writes and reads."""
    moment = datetime.datetime.fromtimestamp(ms / 1000.0, datetime.timezone.utc)
    return moment.strftime("%Y-%m-%dT%H:%M:%S.") + "%03dZ" % (ms % 1000)


def parse_iso(text):
    """Milliseconds of an ISO 8601 text; a text without zone counts as UTC. ValueError when unreadable."""
    value = text.strip()
    if value.endswith("Z") or value.endswith("z"):
        value = value[:-1] + "+00:00"
    moment = datetime.datetime.fromisoformat(value)
    if moment.tzinfo is None:
        moment = moment.replace(tzinfo=datetime.timezone.utc)
    return int(round(moment.timestamp() * 1000))


@dataclass
class User:
    pk_hash: str
    public_der: bytes
    user_id: str
    name: str = ""
    organisation: str = ""
    position: str = ""
    avatar: str = ""
    time_profile_update: int = 0
    last_active: int = 0
    is_slave: bool = False
    contact_link: str = ""
    blocks: list = field(default_factory=list)
    contacts: list = field(default_factory=list)
    push_tokens: list = field(default_factory=list)
    linked_main: str = ""  # on a linked secondary device: the main account it acts for

    def profile(self):
        return {
            "fingerprint": self.pk_hash,
            "name": self.name,
            "organisation": self.organisation,
            "position": self.position,
            "avatar": self.avatar,
            "public_key": crypto.b64_url(self.public_der),
            "time_profile_update": iso(self.time_profile_update),
        }


@dataclass
class Session:
    udid: str
    pk_hash: str
    session_key: bytes
    session_id: str
    created: int


@dataclass
class Item:
    id: str
    kind: str
    sender: str
    peer: str  # "from" of the item: the sender of an incoming copy, the receiver of an outgoing one
    groupudid: str
    message: bytes
    outgoing: bool
    time: int

    def to_json(self):
        out = {"id": self.id, "type": self.kind, "from": self.peer,
               "message": crypto.b64_std(self.message), "outgoing": self.outgoing,
               "time": iso(self.time)}
        if self.groupudid:
            out["groupudid"] = self.groupudid
        return out


@dataclass
class Membership:
    pk_hash: str
    role: str
    permissions: list
    invitation: str
    inviter: str
    time_updated: int
    active: bool = True


@dataclass
class Group:
    uuid: str
    title: str
    public_key: str
    is_support: bool
    creator: str
    self_invitation: str
    time_updated: int
    members: dict = field(default_factory=dict)
    deleted: bool = False

    def active_members(self):
        return [m for m in self.members.values() if m.active]

    def member(self, pk_hash):
        m = self.members.get(pk_hash)
        return m if m is not None and m.active else None

    def info(self):
        return {
            "uuid": self.uuid, "title": self.title, "public_key": self.public_key,
            "is_support": self.is_support,
            "members": [{"peer_hash": m.pk_hash, "role": m.role, "permissions": list(m.permissions)}
                        for m in self.active_members()],
        }

    def invite_record(self, pk_hash):
        m = self.members[pk_hash]
        invitation = "OWNER" if pk_hash == self.creator and m.active else m.invitation
        return {
            "uuid": self.uuid, "invitation": invitation, "inviter": m.inviter,
            "title": self.title, "public_key": self.public_key,
            "permissions": list(m.permissions) if m.active else list(REMOVED_PERMISSIONS),
            "role": m.role, "time_updated": iso(m.time_updated), "is_support": self.is_support,
        }


@dataclass
class FriendRequest:
    inviter: str
    receiver: str
    status: str
    message: str
    name: str
    time_updated: int

    def to_json(self):
        return {"fingerprint_inviter": self.inviter, "fingerprint_receiver": self.receiver,
                "status": self.status, "message": self.message, "name": self.name,
                "time_updated": iso(self.time_updated)}


@dataclass
class MediaFile:
    uuid: str
    data: bytes
    owner: str
    created: int

    @property
    def etag(self):
        return '"%s"' % hashlib.md5(self.data).hexdigest()


@dataclass
class CallSession:
    id: str
    caller: str
    callee: str
    state: str = "ringing"


@dataclass
class Conference:
    groupudid: str
    session_id: str
    starter: str
    started: int
    room: int
    pin: str
    secret: str
    participants: list = field(default_factory=list)


@dataclass
class Sync:
    id: str
    creator: str
    client_description: str
    state: str = "created"
    file_uuid: str = ""
    main: str = ""
    last_active: int = 0

    def to_json(self):
        return {"sync_id": self.id, "client_description": self.client_description,
                "state": self.state, "file_uuid": self.file_uuid, "app_version": "",
                "last_active": iso(self.last_active) if self.last_active else ""}


class State:
    """Everything the server holds; one instance per running server."""

    # Called with (pk_hash, event) for every queued push: the event channel's publisher.
    on_push = None

    def __init__(self, namespace=crypto.DEFAULT_USER_NAMESPACE):
        self.namespace = namespace
        self.reset()

    def reset(self):
        self.config = {k: (list(v) if isinstance(v, list) else v) for k, v in DEFAULT_CONFIG.items()}
        self.users = {}
        self.sessions = {}
        self.inboxes = {}
        self.dedup = set()
        self.groups = {}
        self.friend_requests = {}
        self.media = {}
        self.call_sessions = {}
        self.conferences = {}
        self.conference_history = []
        self.call_reports = []
        self.syncs = {}
        self.outboxes = {}
        self.feature_flags = {}
        self._last_ms = 0
        self._item_counter = 0

    # ------------------------------------------------------------ clock, ids

    def now(self):
        self._last_ms = max(int(time.time() * 1000), self._last_ms + 1)
        return self._last_ms

    def next_item_id(self):
        self._item_counter += 1
        return "%0*d" % (ID_WIDTH, self._item_counter)

    # ----------------------------------------------------------------- users

    def _contact_link(self, pk_hash):
        if self.config["contact_links"] == "short":
            return self.config["contact_link_base"] + uuid.uuid4().hex[:12]
        card = json.dumps({"fing": pk_hash, "name": "", "org": "", "post": ""},
                          separators=(",", ":")).encode()
        return ("https://vorlane.invalid/redirect?to=tavrel://importContact?contact="
                + base64.urlsafe_b64encode(card).decode())

    def add_user(self, public_der, **profile):
        """Registers a public key (or returns the user already holding it)."""
        crypto.load_public_der(public_der)
        pk_hash = crypto.pk_hash(public_der)
        user = self.users.get(pk_hash)
        if user is None:
            user = User(pk_hash=pk_hash, public_der=public_der,
                        user_id=crypto.user_id(pk_hash, self.namespace),
                        time_profile_update=self.now(),
                        contact_link=self._contact_link(pk_hash))
            self.users[pk_hash] = user
        for key, value in profile.items():
            setattr(user, key, value)
        return user

    def user_by_id(self, user_id):
        wanted = user_id.upper()
        for user in self.users.values():
            if user.user_id == wanted:
                return user
        return None

    def identity(self, pk_hash):
        """The account a device acts for: the main account on a linked secondary device."""
        user = self.users.get(pk_hash)
        if user is not None and user.linked_main and user.linked_main in self.users:
            return user.linked_main
        return pk_hash

    def new_session(self, user):
        session = Session(udid=uuid.uuid4().hex.upper(), pk_hash=user.pk_hash,
                          session_key=os.urandom(self.config["session_key_length"]),
                          session_id=user.user_id, created=self.now())
        self.sessions[session.udid] = session
        return session

    # ---------------------------------------------------------------- pushes

    def push(self, pk_hash, event):
        """Queues a push event for a user; the event channel will drain these."""
        if self.on_push is not None:
            self.on_push(pk_hash, event)
        self.outboxes.setdefault(pk_hash, []).append(event)
        for user in self.users.values():
            if user.linked_main == pk_hash:
                self.outboxes.setdefault(user.pk_hash, []).append(event)

    # -------------------------------------------------------------- messages

    def inbox(self, pk_hash, kind):
        return self.inboxes.setdefault(pk_hash, {k: [] for k in KINDS})[kind]

    def deliver(self, owner, kind, sender, peer, message, outgoing, groupudid=""):
        item = Item(id=self.next_item_id(), kind=kind, sender=sender, peer=peer,
                    groupudid=groupudid, message=message, outgoing=outgoing, time=self.now())
        self.inbox(owner, kind).append(item)
        self.push(owner, {"why": kind})
        return item

    def post(self, kind, sender, message, sender_content=b"", receiver="", group=None):
        """Stores a posted message for its receivers; returns the items made."""
        items = []
        if group is not None:
            for member in group.active_members():
                if member.pk_hash != sender:
                    items.append(self.deliver(member.pk_hash, kind, sender, sender, message, False,
                                              group.uuid))
            copy = sender_content or message
            items.append(self.deliver(sender, kind, sender, sender, copy, True, group.uuid))
        else:
            items.append(self.deliver(receiver, kind, sender, sender, message, False))
            if sender_content:
                items.append(self.deliver(sender, kind, sender, receiver, sender_content, True))
        return items

    def post_to_self(self, kind, account, device, copy):
        """A post to the account or one of its devices: one outgoing item, "from" the device."""
        return [self.deliver(account, kind, account, device, copy, True)]

    def fetch(self, owner, kind, last_id):
        """Items after `last_id` (text order), at most one page, and the new last id."""
        items = [i for i in self.inbox(owner, kind) if i.id > last_id]
        page = items[:self.config["page_size"]]
        return page, (page[-1].id if page else last_id)

    # ---------------------------------------------------------------- groups

    def new_group(self, title, public_key, is_support, creator, self_invitation):
        now = self.now()
        group = Group(uuid="{%s}" % uuid.uuid4(), title=title, public_key=public_key,
                      is_support=is_support, creator=creator, self_invitation=self_invitation,
                      time_updated=now)
        group.members[creator] = Membership(creator, "owner", list(OWNER_PERMISSIONS),
                                            self_invitation, creator, now)
        self.groups[group.uuid] = group
        return group

    def add_member(self, group, pk_hash, invitation, inviter):
        group.members[pk_hash] = Membership(pk_hash, "member", list(MEMBER_PERMISSIONS),
                                            invitation, inviter, self.now())

    def remove_member(self, group, pk_hash):
        member = group.members[pk_hash]
        member.active = False
        member.time_updated = self.now()

    # ----------------------------------------------------------- friendships

    def friend_request(self, a, b):
        return self.friend_requests.get(frozenset((a, b)))

    def set_friend_request(self, request):
        self.friend_requests[frozenset((request.inviter, request.receiver))] = request
