#!/usr/bin/python3
"""Writes a main device's database as a desktop imports it, from the tables' descriptions alone.

    main_device_db.py --out FILE [--contacts N] [--messages N] [--attachments N] [--seed S]
                      [--drop TABLE | --drop TABLE.COLUMN ...] [--empty] [--clash KIND ...]
                      [--unreadable KIND ...]

Tables: Current_user_creds, Contacts_hashes, Contacts_data, Linked_to_chat_contacts, Chats,
Attachments, Forward_messages, Messages, Calls, Settings. Rows are drawn from a seeded random
generator, so one seed always gives the same file. --empty writes the tables without rows but the
own user; --drop leaves out a table, or one column of it; --clash adds rows that come to one key
of the desktop's tables (CLASHES names them); --unreadable adds rows that do not read (UNREADABLE
names them, with the rows a desktop leaves out for each). Prints {"out": FILE, "own": PKHASH} with the own
user's key hash (URL-safe Base64).

schema(db, drop) is also used by make_snapshot.py for the tables of a snapshot.
"""

import argparse
import base64
import json
import random
import sqlite3
import sys

TABLES = {
    "Current_user_creds": [
        ("id", "INTEGER PRIMARY KEY"), ("uuid", "TEXT"), ("private_key", "BLOB"),
        ("encryption_mode", "INTEGER"), ("password_strength", "INTEGER"),
        ("general_password", "TEXT")],
    "Contacts_hashes": [
        ("id", "INTEGER PRIMARY KEY"), ("public_hash", "BLOB"), ("uuid", "TEXT"),
        ("user_pub_key", "BLOB"), ("transport_type", "TEXT")],
    "Contacts_data": [
        ("id", "INTEGER PRIMARY KEY"), ("uuid", "TEXT"), ("name", "TEXT"),
        ("organisation", "TEXT"), ("job_title", "TEXT"), ("hide_password", "TEXT"),
        ("sync_state", "TEXT"), ("last_online_time", "INTEGER"), ("avatar_data", "BLOB"),
        ("avatar_color", "TEXT"), ("is_root_user", "INTEGER")],
    "Linked_to_chat_contacts": [
        ("id", "INTEGER PRIMARY KEY"), ("contact_uuid", "TEXT"), ("chat_id", "TEXT")],
    "Chats": [
        ("id", "INTEGER PRIMARY KEY"), ("uuid", "TEXT"), ("chat_type", "TEXT"), ("name", "TEXT"),
        ("lockPassword", "TEXT"), ("sync_state", "TEXT"), ("public_key", "BLOB"),
        ("private_key", "BLOB"), ("transport_type", "TEXT"), ("last_message_date", "INTEGER"),
        ("unread_mark", "INTEGER"), ("draft", "TEXT"), ("draft_time", "INTEGER"),
        ("isHidden", "INTEGER"), ("avatar_data", "BLOB"), ("chat_last_message_id", "INTEGER"),
        ("unread_count", "INTEGER")],
    "Attachments": [
        ("id", "INTEGER PRIMARY KEY"), ("filename", "TEXT"), ("total_length", "INTEGER"),
        ("loading_offset", "INTEGER"), ("time_created", "INTEGER"), ("aes_key", "BLOB"),
        ("iv", "BLOB"), ("hmac_key", "BLOB"), ("preview", "BLOB"), ("metadata", "TEXT"),
        ("server_document_udid", "TEXT"), ("message_id", "INTEGER")],
    "Forward_messages": [
        ("id", "INTEGER PRIMARY KEY"), ("original_date", "INTEGER"),
        ("original_message_id", "TEXT"), ("original_fingerprint", "TEXT"),
        ("original_chat_uuid", "TEXT"), ("message_id", "INTEGER"), ("finger_print", "TEXT"),
        ("current_account_message_id", "INTEGER")],
    "Messages": [
        ("id", "INTEGER PRIMARY KEY"), ("send_time", "INTEGER"), ("edit_time", "INTEGER"),
        ("time_received", "INTEGER"), ("is_income", "INTEGER"), ("body", "TEXT"),
        ("silent", "INTEGER"), ("chat_id", "TEXT"), ("contacts_uuid", "TEXT"),
        ("reply_message_id", "INTEGER"), ("message_type", "TEXT"), ("message_status", "TEXT"),
        ("read_notification_status", "TEXT"), ("delivery_notification_status", "TEXT"),
        ("message_system_type", "TEXT")],
    "Calls": [
        ("id", "INTEGER PRIMARY KEY"), ("message_id", "INTEGER"), ("call_session_id", "TEXT"),
        ("start_time", "INTEGER"), ("end_time", "INTEGER")],
    "Settings": [("key", "TEXT"), ("value", "TEXT")],
}

PNG = base64.b64decode(
    "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==")
SYSTEM_TYPES = ["usual"] * 12 + ["screenShot", "friendRequestAccepted", "groupMemberChange",
                                 "myBuildVersion", ""]
EPOCH = 1_700_000_000_000


def schema(db, drop=()):
    """Creates the tables; drop holds table names or TABLE.COLUMN texts to leave out."""
    for table, columns in TABLES.items():
        if table in drop:
            continue
        kept = [f'"{name}" {kind}' for name, kind in columns if f"{table}.{name}" not in drop]
        db.execute(f'CREATE TABLE "{table}" ({", ".join(kept)})')


def insert(db, table, row, drop):
    if table in drop:
        return
    row = {k: v for k, v in row.items() if f"{table}.{k}" not in drop}
    names = ", ".join(f'"{k}"' for k in row)
    marks = ", ".join("?" for _ in row)
    db.execute(f'INSERT INTO "{table}" ({names}) VALUES ({marks})', list(row.values()))


def pk_hash(raw):
    return base64.urlsafe_b64encode(raw).decode()


def build(path, contacts, messages, attachments, seed, drop, empty, own_raw=None):
    """own_raw: the own user's raw key hash, as a main device names itself; drawn when None."""
    rnd = random.Random(seed)
    db = sqlite3.connect(path)
    schema(db, drop)
    own_uuid = "own-user"
    drawn = bytes(rnd.randrange(256) for _ in range(32))
    own_raw = drawn if own_raw is None else own_raw
    insert(db, "Current_user_creds", {"uuid": own_uuid, "private_key": b"\x01\x02",
                                      "encryption_mode": 0, "password_strength": 0,
                                      "general_password": ""}, drop)
    insert(db, "Contacts_hashes", {"public_hash": own_raw, "uuid": own_uuid, "user_pub_key": b"",
                                   "transport_type": "software"}, drop)
    insert(db, "Contacts_data", {"uuid": own_uuid, "name": "Main User", "organisation": "Org",
                                 "job_title": "Boss", "hide_password": "", "sync_state": "synced",
                                 "last_online_time": EPOCH, "avatar_data": None,
                                 "avatar_color": "#123456", "is_root_user": 1}, drop)
    if empty:
        db.commit()
        return pk_hash(own_raw)

    uuids = []
    for i in range(contacts):
        uuid = f"contact-{i:04d}"
        uuids.append(uuid)
        raw = bytes(rnd.randrange(256) for _ in range(32))
        # Every 50th contact has only an i2p hash.
        transport = "software_i2p" if i % 50 == 49 else "software"
        insert(db, "Contacts_hashes", {"public_hash": raw, "uuid": uuid, "user_pub_key": b"",
                                       "transport_type": transport}, drop)
        state = "deletedLocaly" if i % 60 == 58 else "synced"
        insert(db, "Contacts_data", {
            "uuid": uuid, "name": None if i % 30 == 7 else f"Contact {i}",
            "organisation": f"Org {i % 7}", "job_title": None, "hide_password": "",
            "sync_state": state, "last_online_time": EPOCH + i,
            "avatar_data": PNG if i % 25 == 0 else None, "avatar_color": "#abcdef",
            "is_root_user": 0}, drop)

    chats = []  # (chat id, kind, members)
    chat_id = 0
    for i, uuid in enumerate(uuids):
        if i % 10 == 9:
            continue  # left without a chat of its own
        chat_id += 1
        chats.append((chat_id, "usual", [uuid]))
    for g in range(max(1, contacts // 20)):
        chat_id += 1
        members = [uuids[(g * 3 + k) % len(uuids)] for k in range(3)] if uuids else []
        chats.append((chat_id, "group", members))
    chat_id += 1
    chats.append((chat_id, "support", []))
    chat_id += 1
    chats.append((chat_id, "favorite", []))
    support_id = chats[-2][0]
    favorite_id = chats[-1][0]

    # Messages newest last by id; send times grow with the id.
    chat_rows = {}
    message_rows = []
    for m in range(1, messages + 1):
        cid, kind, members = chats[rnd.randrange(len(chats))]
        incoming = kind != "favorite" and rnd.random() < 0.6
        sender = members[rnd.randrange(len(members))] if members and incoming else ""
        system = SYSTEM_TYPES[rnd.randrange(len(SYSTEM_TYPES))]
        body = f"message {m} see https://example.com/{m} and www.test{m % 5}.org"
        if system == "groupMemberChange":
            body = json.dumps({"action": "added", "actor": "", "target": ""})
        if cid == support_id and m % 7 == 0:
            body = "Vorlane v1.2 build"
        send = EPOCH + m * 1000
        message_type = "voice_call" if m % 97 == 0 else "text"
        read = "no" if incoming and rnd.random() < 0.3 else "read"
        message_rows.append({
            "id": m, "send_time": send, "edit_time": send + 5 if m % 11 == 0 else 0,
            "time_received": send + 1, "is_income": int(incoming), "body": body,
            "silent": int(m % 13 == 0), "chat_id": str(cid), "contacts_uuid": sender,
            "reply_message_id": m - 1 if m % 17 == 0 else 0, "message_type": message_type,
            "message_status": "sent", "read_notification_status": read,
            "delivery_notification_status": "delivered" if m % 3 == 0 else "",
            "message_system_type": system})
        chat_rows.setdefault(cid, []).append(m)
    for row in message_rows:
        insert(db, "Messages", row, drop)

    for cid, kind, members in chats:
        for uuid in members:
            insert(db, "Linked_to_chat_contacts", {"contact_uuid": uuid, "chat_id": str(cid)},
                   drop)
        ids = chat_rows.get(cid, [])
        # Every third chat names its last message; some name one in the middle.
        last = 0
        if ids and cid % 3 == 0:
            last = ids[-1] if cid % 2 else ids[len(ids) // 2]
        insert(db, "Chats", {
            "uuid": f"group-{cid:04d}" if kind in ("group", "support") else "",
            "id": cid, "chat_type": kind,
            "name": "Chat.Favorite" if kind == "favorite" else (f"Group {cid}" if kind == "group"
                                                               else ""),
            "lockPassword": str(1000 + cid) if cid % 8 == 0 else "", "sync_state": "synced",
            "public_key": bytes(rnd.randrange(256) for _ in range(16)),
            "private_key": bytes(rnd.randrange(256) for _ in range(16)),
            "transport_type": "software", "last_message_date": EPOCH + cid,
            "unread_mark": 0, "draft": "draft text" if cid % 9 == 0 else "", "draft_time": 0,
            "isHidden": int(cid % 8 == 0), "avatar_data": PNG if kind == "group" else b"",
            "chat_last_message_id": last, "unread_count": cid % 4}, drop)

    kinds = [("photo.jpg", {"width": 10, "height": 20}),
             ("clip.mp4", {"width": 10, "height": 20, "duration": 3}),
             ("doc.pdf", {}), ("card.vcf", {"name": "Somebody"}),
             ("note.ogg", {"voice": True, "duration": 4}),
             ("song.mp3", {"artist": "A", "title": "T", "duration": 5}),
             ("here.location", {}), ("odd.bin", {"width": 1, "height": 2, "depth": 3})]
    for a in range(1, attachments + 1):
        name, meta = kinds[a % len(kinds)]
        document = f"doc-{a:05d}" if a % 20 else f"doc-{a - 1:05d}"
        if a % 45 == 0:
            document = "unused"
        insert(db, "Attachments", {
            "id": 100000 + a, "filename": name, "total_length": a * 10, "loading_offset": 0,
            "time_created": EPOCH + a, "aes_key": bytes(rnd.randrange(256) for _ in range(32)),
            "iv": bytes(rnd.randrange(256) for _ in range(16)),
            "hmac_key": bytes(rnd.randrange(256) for _ in range(32)), "preview": b"\x89PNG",
            "metadata": json.dumps(meta) if meta else "", "server_document_udid": document,
            "message_id": (a * 7) % max(1, messages) + 1}, drop)

    for f in range(1, max(2, messages // 20)):
        insert(db, "Forward_messages", {
            "original_date": EPOCH - f if f % 2 else 0, "original_message_id": str(f),
            "original_fingerprint": pk_hash(own_raw) if f % 3 == 0 else "",
            "original_chat_uuid": "" if f % 3 == 0 else f"chat-uuid-{f}",
            "message_id": f * 19 % max(1, messages) + 1,
            "finger_print": pk_hash(own_raw), "current_account_message_id": 0}, drop)

    session = 0
    for row in message_rows:
        if row["message_type"] == "voice_call":
            session += 1
            insert(db, "Calls", {"message_id": row["id"], "call_session_id": f"session-{session}",
                                 "start_time": row["send_time"] - 60000,
                                 "end_time": row["send_time"]}, drop)
    insert(db, "Settings", {"key": "userRequestText", "value": "Hello from main"}, drop)
    insert(db, "Settings", {"key": "theme", "value": "dark"}, drop)
    db.commit()
    db.close()
    return pk_hash(own_raw)


IMPORTED = "message_system_type IN ('usual', 'screenShot', 'friendRequestAccepted', " \
           "'groupMemberChange', 'groupManagementSystemMessage') AND body NOT LIKE 'Vorlane v1.%' " \
           "AND id NOT IN (SELECT message_id FROM Attachments WHERE server_document_udid = 'unused')"


def kept_contacts(db):
    """The uuids of the contacts a desktop imports, in row order."""
    return [u for (u,) in db.execute(
        "SELECT d.uuid FROM Contacts_data d JOIN Contacts_hashes h USING (uuid) "
        "WHERE d.is_root_user = 0 AND length(h.public_hash) = 32 "
        "AND h.transport_type != 'software_i2p' "
        "AND d.sync_state NOT IN ('deletedLocaly', 'leaveLocally', 'creationFailed') "
        "ORDER BY d.id")]


def copy_chat(db, chat_id, **changes):
    """A new row of Chats like chat_id's with changes; returns its id."""
    names = [c[1] for c in db.execute("PRAGMA table_info(Chats)")]
    row = dict(zip(names, db.execute("SELECT * FROM Chats WHERE id = ?", (chat_id,)).fetchone()))
    (top,) = db.execute("SELECT max(id) FROM Chats").fetchone()
    row.update(changes, id=top + 1)
    insert(db, "Chats", row, set())
    return top + 1


def add_message(db, chat_id, send, sender="", read="read"):
    """A text message of chat_id, incoming from sender unless it is empty; returns its id."""
    (top,) = db.execute("SELECT max(id) FROM Messages").fetchone()
    insert(db, "Messages", {
        "id": top + 1, "send_time": send, "edit_time": 0, "time_received": send + 1,
        "is_income": int(bool(sender)), "body": f"message {top + 1} of an earlier chat",
        "silent": 0, "chat_id": str(chat_id), "contacts_uuid": sender, "reply_message_id": 0,
        "message_type": "text", "message_status": "sent", "read_notification_status": read,
        "delivery_notification_status": "", "message_system_type": "usual"}, set())
    return top + 1


def link(db, uuid, chat_id):
    insert(db, "Linked_to_chat_contacts", {"contact_uuid": uuid, "chat_id": str(chat_id)}, set())


def chat_made_again(db):
    kept = kept_contacts(db)
    (chat_id, uuid) = db.execute(
        "SELECT c.id, l.contact_uuid FROM Chats c JOIN Linked_to_chat_contacts l "
        "ON l.chat_id = c.id WHERE c.chat_type = 'usual' AND c.lockPassword = '' "
        f"AND c.isHidden = 0 AND l.contact_uuid IN ({', '.join('?' * len(kept))}) "
        "ORDER BY c.id", kept).fetchone()
    older = copy_chat(db, chat_id, last_message_date=EPOCH - 1000, lockPassword="2468",
                      isHidden=1, unread_count=2, draft="older draft", chat_last_message_id=0)
    link(db, uuid, older)
    sent = [add_message(db, older, EPOCH - 900 + k * 10, uuid, "no") for k in range(3)]
    db.execute("UPDATE Chats SET chat_last_message_id = ? WHERE id = ?", (sent[1], older))


def favorites_twice(db):
    (chat_id,) = db.execute("SELECT id FROM Chats WHERE chat_type = 'favorite'").fetchone()
    older = copy_chat(db, chat_id, last_message_date=EPOCH - 2000, chat_last_message_id=0)
    add_message(db, chat_id, EPOCH - 1500)
    for k in range(2):
        add_message(db, older, EPOCH - 1900 + k * 10)


def group_twice(db):
    (chat_id,) = db.execute("SELECT id FROM Chats WHERE chat_type = 'group' AND lockPassword = '' "
                            "AND isHidden = 0 ORDER BY id").fetchone()
    members = [u for (u,) in db.execute(
        "SELECT contact_uuid FROM Linked_to_chat_contacts WHERE chat_id = ?", (str(chat_id),))]
    extra = next(u for u in kept_contacts(db) if u not in members)
    older = copy_chat(db, chat_id, name="Old group", last_message_date=EPOCH - 3000,
                      lockPassword="1357", isHidden=1, unread_count=1, chat_last_message_id=0,
                      avatar_data=b"")
    for uuid in (members[0], extra):
        link(db, uuid, older)
    for k in range(2):
        add_message(db, older, EPOCH - 2900 + k * 10, extra, "no")


def imported_calls(db, wanted):
    calls = [c for (c,) in db.execute(
        f"SELECT c.id FROM Calls c WHERE c.message_id IN (SELECT id FROM Messages WHERE {IMPORTED}) "
        "ORDER BY c.id")]
    if len(calls) < wanted:
        sys.exit(f"{len(calls)} calls of imported messages, {wanted} wanted")
    return calls[:wanted]


def sessions_shared(db):
    calls = imported_calls(db, 4)
    db.execute("UPDATE Calls SET call_session_id = NULL WHERE id IN (?, ?)", calls[:2])
    db.execute("UPDATE Calls SET call_session_id = 'session-shared' WHERE id IN (?, ?)", calls[2:])


def call_twice(db):
    (call,) = imported_calls(db, 1)
    db.execute("INSERT INTO Calls (message_id, call_session_id, start_time, end_time) "
               "SELECT message_id, 'session-older', start_time - 30000, end_time - 30000 "
               "FROM Calls WHERE id = ?", (call,))


def keys_shared(db):
    ids = [i for (i,) in db.execute(
        f"SELECT id FROM Messages WHERE {IMPORTED} AND is_income = 1 AND message_type = 'text' "
        "AND message_system_type = 'usual' AND body LIKE 'message %' "
        "AND id NOT IN (SELECT message_id FROM Attachments) ORDER BY send_time, id")]
    (key,) = db.execute("SELECT time_received FROM Messages WHERE id = ?", (ids[0],)).fetchone()
    db.execute("UPDATE Messages SET time_received = ? WHERE id IN (?, ?)",
               (key, ids[len(ids) // 2], ids[-1]))
    db.execute("UPDATE Messages SET time_received = ? WHERE id = ?", (key + 1, ids[1]))


# 9999-12-31 23:59:59 UTC in milliseconds: the time a main device's damaged row may carry.
AHEAD = 253402300799000
AHEAD_RUN = 100


def dated_ahead(db):
    kept = kept_contacts(db)
    (chat_id, uuid) = db.execute(
        "SELECT c.id, l.contact_uuid FROM Chats c JOIN Linked_to_chat_contacts l "
        "ON l.chat_id = c.id WHERE c.chat_type = 'usual' "
        f"AND l.contact_uuid IN ({', '.join('?' * len(kept))}) ORDER BY c.id", kept).fetchone()
    # A run of them, which takes a run of keys.
    for k in range(AHEAD_RUN):
        add_message(db, chat_id, AHEAD - k)
    received = add_message(db, chat_id, EPOCH - 500, uuid)
    db.execute("UPDATE Messages SET time_received = ? WHERE id = ?", (AHEAD, received))
    call = add_message(db, chat_id, EPOCH - 400, uuid)
    db.execute("UPDATE Messages SET id = ?, message_type = 'voice_call' WHERE id = ?",
               (AHEAD, call))
    insert(db, "Calls", {"message_id": AHEAD, "call_session_id": "session-ahead",
                         "start_time": EPOCH - 460, "end_time": EPOCH - 400}, set())


def contact_twice(db):
    (uuid,) = kept_contacts(db)[:1]
    for table in ("Contacts_hashes", "Contacts_data"):
        names = [c[1] for c in db.execute(f"PRAGMA table_info({table})") if c[1] != "id"]
        picked = ", ".join("'twin-' || uuid" if c == "uuid" else c for c in names)
        db.execute(f"INSERT INTO {table} ({', '.join(names)}) SELECT {picked} FROM {table} "
                   "WHERE uuid = ?", (uuid,))


# Rows that come to one key of the desktop's tables, as main devices hold them.
CLASHES = {
    # A contact's chat deleted and made again: an older one-to-one chat of the same contact,
    # hidden behind a PIN, with a draft, unread messages and one of them named as its last.
    "chat": chat_made_again,
    # Two favourites chats, each with messages of its own.
    "favorite": favorites_twice,
    # Two group chats of one group uuid, the older one with a member and messages of its own.
    "group": group_twice,
    # Two calls without a session id and two of one session id.
    "session": sessions_shared,
    # Two call rows of one call message.
    "call": call_twice,
    # Three messages received in one millisecond (the oldest, a middle and the newest one of
    # their kind), and the one after the oldest in the next millisecond.
    "key": keys_shared,
    # Two contacts of one key hash.
    "contact": contact_twice,
    # Messages whose key would be 9999-12-31, which come to keys below the import's time:
    # AHEAD_RUN sent then, one received then, and a call message of that id (with its call).
    "ahead": dated_ahead,
}


def hash_of_another_length(db):
    """A contact whose key hash has 31 bytes, its chat and two messages of it: four rows."""
    uuid = "contact-short-hash"
    insert(db, "Contacts_hashes", {"public_hash": b"\x07" * 31, "uuid": uuid, "user_pub_key": b"",
                                   "transport_type": "software"}, set())
    insert(db, "Contacts_data", {
        "uuid": uuid, "name": "Short hash", "organisation": "", "job_title": None,
        "hide_password": "", "sync_state": "synced", "last_online_time": EPOCH,
        "avatar_data": None, "avatar_color": "#abcdef", "is_root_user": 0}, set())
    chat_id = copy_chat(db, db.execute("SELECT min(id) FROM Chats WHERE chat_type = 'usual'")
                        .fetchone()[0], chat_last_message_id=0)
    link(db, uuid, chat_id)
    add_message(db, chat_id, EPOCH + 10, uuid)
    add_message(db, chat_id, EPOCH + 20)


def messages_of_no_chat(db):
    """Two messages whose chat is none of Chats (NULL, and an id no chat has): two rows."""
    add_message(db, 1, EPOCH + 30)
    last = add_message(db, 1, EPOCH + 40)
    db.execute("UPDATE Messages SET chat_id = NULL WHERE id = ?", (last - 1,))
    db.execute("UPDATE Messages SET chat_id = '987654' WHERE id = ?", (last,))


def text_for_numbers(db):
    """Text where a number belongs: a send time, a time received, an attachment's message id
    and a call's start: four rows."""
    sent = add_message(db, 1, EPOCH + 50)
    received = add_message(db, 1, EPOCH + 60, "contact-0000")
    db.execute("UPDATE Messages SET send_time = 'yesterday' WHERE id = ?", (sent,))
    db.execute("UPDATE Messages SET time_received = '17e' WHERE id = ?", (received,))
    db.execute("UPDATE Attachments SET message_id = 'x1' WHERE id = (SELECT max(id) FROM "
               "Attachments WHERE server_document_udid != 'unused')")
    db.execute("UPDATE Calls SET start_time = 'noon' WHERE id = (SELECT max(id) FROM Calls)")


def null_times(db):
    """A message without a send time and a call without an end: two rows."""
    sent = add_message(db, 1, EPOCH + 70)
    db.execute("UPDATE Messages SET send_time = NULL WHERE id = ?", (sent,))
    db.execute("UPDATE Calls SET end_time = NULL WHERE id = (SELECT min(id) FROM Calls)")


def null_session(db):
    """A call without a session id: stored under one of its own, nothing left out."""
    db.execute("UPDATE Calls SET call_session_id = NULL WHERE id = (SELECT min(id) FROM Calls "
               f"WHERE message_id IN (SELECT id FROM Messages WHERE {IMPORTED}))")


def long_body(db):
    """A message of 8,000,000 characters: stored cut to the intake's bound."""
    sent = add_message(db, 1, EPOCH + 80)
    db.execute("UPDATE Messages SET body = ? WHERE id = ?", ("long " * 1_600_000, sent))


UNREADABLE = {
    "hash": hash_of_another_length,
    "chatless": messages_of_no_chat,
    "text": text_for_numbers,
    "null": null_times,
    "session": null_session,
    "body": long_body,
}


def add_clashes(path, kinds, unreadable=()):
    db = sqlite3.connect(path)
    for kind in kinds:
        CLASHES[kind](db)
    for kind in unreadable:
        UNREADABLE[kind](db)
    db.commit()
    db.close()


def main(argv=None):
    parser = argparse.ArgumentParser(prog="main_device_db.py")
    parser.add_argument("--out", required=True)
    parser.add_argument("--contacts", type=int, default=300)
    parser.add_argument("--messages", type=int, default=600)
    parser.add_argument("--attachments", type=int, default=300)
    parser.add_argument("--seed", type=int, default=7)
    parser.add_argument("--drop", action="append", default=[])
    parser.add_argument("--empty", action="store_true")
    parser.add_argument("--clash", action="append", default=[], choices=sorted(CLASHES))
    parser.add_argument("--unreadable", action="append", default=[], choices=sorted(UNREADABLE))
    args = parser.parse_args(argv)
    own = build(args.out, args.contacts, args.messages, args.attachments, args.seed,
                set(args.drop), args.empty)
    add_clashes(args.out, args.clash, args.unreadable)
    json.dump({"out": args.out, "own": own}, sys.stdout)


if __name__ == "__main__":
    main()
