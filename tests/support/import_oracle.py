#!/usr/bin/python3
"""Checks a desktop's account database against the main device's database it imported.

    import_oracle.py --fixture MAIN.sqlite --account vorlane.sqlite --own PKHASH [--clock MS]

Derives from the main device's tables, by the import's rules and with nothing of the desktop's
code, the contacts, chats (with their last message and time, hiding and members; chats of one
key as one), groups, attachments, messages (every one) and calls the account must hold, and
compares counts and rows column by column; the chats' PINs in their stored form
(PBKDF2-HMAC-SHA256 checked with hashlib) and the full-text entries of every row. Prints {"errors": [...], "unread": {chat key: count}, "owner": PKHASH}
where a chat key is its group uuid or contact key hash and owner the main device's own user;
unread counts live inside the stored records and are checked by the caller. --clock is a time
(milliseconds since the epoch) taken before the import began: a message whose key lies more than
a second past it takes a free key just below the import's time instead.
"""

import argparse
import base64
import hashlib
import hmac
import json
import sys
import sqlite3
import time

ALLOWED = {"usual", "screenShot", "friendRequestAccepted", "groupMemberChange",
           "groupManagementSystemMessage"}
DROPPED = {"deletedLocaly", "leaveLocally", "creationFailed"}
# How far past the clock a key may lie and still be the message's own.
AHEAD_TOLERANCE_MS = 1000


def rows(db, sql):
    db.row_factory = sqlite3.Row
    return [dict(r) for r in db.execute(sql)]


def pin_matches(pin, stored):
    parts = (stored or "").split("$")
    if not pin or len(parts) != 4 or parts[0] != "pbkdf2-sha256":
        return False
    digest = hashlib.pbkdf2_hmac("sha256", pin.encode(), base64.b64decode(parts[2]),
                                 int(parts[1]))
    return hmac.compare_digest(digest, base64.b64decode(parts[3]))


def check_pins(errors, acc, table, key, pins):
    salts = set()
    for r in rows(acc, f"SELECT {key}, pinPass FROM {table}"):
        pin, stored = pins.get(r[key], ""), r["pinPass"] or ""
        if not pin:
            if stored:
                errors.append(f"{table} {r[key]}: a PIN where the chat has none")
            continue
        if not pin_matches(pin, stored):
            errors.append(f"{table} {r[key]}: PIN not in its stored form")
        salts.add(stored.split("$")[2] if stored.count("$") == 3 else stored)
    if len(salts) != len([p for k, p in pins.items() if p]):
        errors.append(f"{table}: PIN salts are not one per record")


def check_fts(errors, acc, table, key, fields):
    """Every row has one full-text entry holding its texts, hashed as the persistor hashes."""
    fts = f"{table}_fts"
    prs = [r[0] for r in acc.execute(f"SELECT rowid FROM {fts}_prs WHERE name = ?", (table,))]
    if len(prs) != 1:
        errors.append(f"{fts}: persistor rows {prs}")
        return
    columns = ", ".join(f"f.{f} AS fts_{f}, t.{f} AS {f}" for f in fields)
    entries = rows(acc, f"SELECT r.obj_id, r.hash, {columns} FROM {fts}_rel r "
                        f"JOIN {fts} f ON f.rowid = r.fts_id "
                        f"LEFT JOIN {table} t ON t.{key} = r.obj_id WHERE r.prs_id = {prs[0]}")
    count = acc.execute(f"SELECT count(*) FROM {table}").fetchone()[0]
    if len(entries) != count or len({e["obj_id"] for e in entries}) != count:
        errors.append(f"{fts}: {len(entries)} entries for {count} rows")
    for e in entries:
        digest = hashlib.md5()
        for f in fields:
            text = (e[f] or "").encode()
            digest.update(str(len(text)).encode() + b":" + text)
            if (e[f"fts_{f}"] or "") != (e[f] or ""):
                errors.append(f"{fts} {e['obj_id']}: {f} differs from its row")
        if e["hash"] != digest.digest():
            errors.append(f"{fts} {e['obj_id']}: entry hash differs")


def key_asked(r):
    """The key a message of the main device asks for: its time, or its id for a call."""
    if r["message_type"] == "voice_call":
        return r["id"]
    return r["time_received"] if r["is_income"] else r["send_time"]


def compare(args, main_db, acc):
    now = int(time.time() * 1000)
    errors = []

    def check(what, got, want):
        if got != want:
            errors.append(f"{what}: got {got!r}, want {want!r}")

    own_uuid = rows(main_db, "SELECT uuid FROM Current_user_creds")[-1]["uuid"]
    pk, excluded = {}, set()
    for r in rows(main_db, "SELECT * FROM Contacts_hashes"):
        if r["transport_type"] == "software_i2p" or not r["public_hash"]:
            continue
        if len(r["public_hash"]) == 32:
            pk[r["uuid"]] = base64.urlsafe_b64encode(r["public_hash"]).decode()
        else:
            excluded.add(r["uuid"])
    me = None
    kept = {}  # pk -> name of the first kept row
    names = {}
    for r in rows(main_db, "SELECT * FROM Contacts_data"):
        u = r["uuid"]
        if u in excluded:
            continue
        h = pk.get(u, "")
        if r["is_root_user"]:
            me = h
            continue
        if not h or h == me or r["sync_state"] in DROPPED:
            excluded.add(u)
            continue
        names[u] = r["name"] or ""
        kept.setdefault(h, r["name"] or "Unknown contact")
    stored_rows = rows(acc, "SELECT pkHash, name FROM contacts")
    stored = {r["pkHash"]: r["name"] for r in stored_rows}
    check("contacts", stored, kept)
    # Every row its own key hash: a dictionary would fold repeated ones into one.
    check("contact rows", len(stored_rows), len(kept))

    links = {}
    bad_chats = set()
    for r in rows(main_db, "SELECT * FROM Linked_to_chat_contacts"):
        if not r["contact_uuid"]:
            continue
        if r["contact_uuid"] in excluded:
            bad_chats.add(r["chat_id"])
        else:
            links.setdefault(r["chat_id"], []).append(r["contact_uuid"])

    unused = {r["message_id"] for r in rows(main_db, "SELECT * FROM Attachments")
              if r["server_document_udid"] == "unused"}
    # The account holds one chat per key (group uuid, contact key hash): the newest chat of a key
    # is kept, with its name and the message it names as its last; the older ones of that key
    # bring their messages, unread counts, members, hiding and a PIN where it has none.
    chats = {}
    chat_of = {}  # main-device chat id -> key of the chat that holds its messages
    contact_pins, group_pins = {}, {}
    support, favorites = set(), set()
    for r in rows(main_db, "SELECT * FROM Chats ORDER BY last_message_date DESC"):
        cid = str(r["id"])
        kind = r["chat_type"]
        if r["transport_type"] == "software_i2p" or r["sync_state"] in DROPPED:
            continue
        if kind == "usual" and cid in bad_chats:
            continue
        group = kind not in ("usual", "favorite")
        contact = False
        if kind == "support":
            support.add(cid)
        if kind == "favorite":
            favorites.add(cid)
            key, name = me, "" if r["name"] in ("", "Chat.Favorite") else r["name"]
        elif kind == "usual":
            first = links.get(cid, [None])[0]
            key = pk.get(first, "") if first else ""
            name = r["name"] or names.get(first, "") or "Unknown contact"
            contact = bool(first) and key in kept
        else:
            key, name = r["uuid"], r["name"] or "Unknown contact"
        chat_key = (r["uuid"] if group else "", key)
        chat_of[cid] = chat_key
        chat = chats.get(chat_key)
        if chat is None:
            chat = chats[chat_key] = {
                "key": key, "name": name, "group": group, "contact": contact,
                "last": r["chat_last_message_id"], "date": r["last_message_date"], "unread": 0,
                "counted": 0, "lm": None, "named": None, "pin": "", "hidden": False,
                "members": set()}
        chat["unread"] += r["unread_count"]
        chat["hidden"] = chat["hidden"] or bool(r["isHidden"])
        chat["pin"] = chat["pin"] or r["lockPassword"] or ""
        if group:
            chat["members"].update(pk.get(u, "") for u in links.get(cid, []))
    for chat in chats.values():
        if chat["contact"]:
            contact_pins[chat["key"]] = chat["pin"]
        elif chat["group"]:
            group_pins[chat["key"]] = chat["pin"]

    # Every message the rules keep is stored, oldest first under its key: a key another one
    # took already gives the next free one.
    accepted = []
    for r in rows(main_db, "SELECT * FROM Messages ORDER BY send_time, id"):
        if r["message_system_type"] not in ALLOWED:
            continue
        if r["chat_id"] in support and r["body"].startswith("Vorlane v1."):
            continue
        if r["id"] in unused:
            continue
        accepted.append(r)
    got = {r["remoteMessageId"]: r for r in rows(acc, "SELECT * FROM messages")}
    messages = {}
    taken = set()
    ahead = {r["id"] for r in accepted
             if args.clock is not None and key_asked(r) > args.clock + AHEAD_TOLERANCE_MS}
    for r in accepted:
        incoming = bool(r["is_income"])
        mid = key_asked(r)
        if r["id"] in ahead:
            # Keyed just below the import's time: what was stored, when it lies there and is free.
            mid = got.get(r["id"], {}).get("messageId")
            if mid is None or not args.clock - len(ahead) <= mid <= now or mid in taken:
                errors.append(f"message {r['id']} dated ahead keyed at {mid!r}")
        while mid in taken:
            mid += 1
        taken.add(mid)
        text = r["body"]
        if r["message_system_type"] in ("groupMemberChange", "groupManagementSystemMessage"):
            try:
                text = json.loads(r["body"]).get("action", "")
            except ValueError:
                text = ""
        want = {"messageId": mid, "text": text, "time": r["send_time"], "incoming": int(incoming)}
        if (r["chat_id"] in favorites and not incoming and r["chat_id"] not in links
                and r["message_system_type"] in ("usual", "screenShot")):
            want["receiverPkHash"] = me
        messages[r["id"]] = want
    for r in reversed(accepted):
        chat = chats.get(chat_of.get(r["chat_id"]))
        if chat is None:
            continue
        mid = messages[r["id"]]["messageId"]
        if chat["lm"] is None:
            chat["lm"] = (mid, r["send_time"])
        if chat["last"] == r["id"]:
            chat["named"] = (mid, r["send_time"])
        if r["is_income"] and r["read_notification_status"] == "no":
            chat["counted"] += 1

    check("message count", len(got), len(messages))
    for rid, want in messages.items():
        have = got.get(rid)
        if have is None:
            errors.append(f"message {rid} missing")
            continue
        for field, value in want.items():
            check(f"message {rid} {field}", have[field], value)

    stored_chats = rows(acc, "SELECT * FROM chats")
    missing = [h for h in kept if h not in {c["key"] for c in chats.values()
                                            if not c["group"]}]
    check("chat count", len(stored_chats), len(chats) + len(missing))
    by_key = {(c["groupUuid"] or "", c["contactPkHash"] or ""): c for c in stored_chats}
    members = {}
    for r in rows(acc, "SELECT groupUuid, contactPkHash FROM groupMember"):
        members.setdefault(r["groupUuid"], set()).add(r["contactPkHash"] or "")
    unread = {}
    for chat_key, want in chats.items():
        have = by_key.get(chat_key)
        if have is None:
            errors.append(f"chat {chat_key} missing")
            continue
        check(f"chat {chat_key} name", have["name"], want["name"])
        lm = want["named"] or want["lm"]
        check(f"chat {chat_key} lmMessageId", have["lmMessageId"], lm[0] if lm else 0)
        check(f"chat {chat_key} lmTime", have["lmTime"], lm[1] if lm else want["date"])
        check(f"chat {chat_key} hidden", bool(have["hidden"]), want["hidden"])
        if want["group"]:
            check(f"chat {chat_key} members", members.get(want["key"], set()), want["members"])
        unread[want["key"]] = want["counted"] or want["unread"]
    for key in missing:
        unread[key] = 0

    groups = [c for c in chats.values() if c["group"]]
    check("group count", acc.execute("SELECT count(*) FROM groups").fetchone()[0], len(groups))

    docs = {}
    for r in rows(main_db, "SELECT * FROM Attachments"):
        if r["server_document_udid"] != "unused":
            docs.setdefault(r["server_document_udid"], r["id"])
    stored_ids = sorted(r[0] for r in acc.execute("SELECT attachmentId FROM attachments"))
    check("attachments", stored_ids, sorted(docs.values()))

    # One call per call message, the oldest of its rows; every call a session id of its own,
    # the main device's where no newer call holds it.
    calls = {}
    sessions = set()
    for r in rows(main_db, "SELECT * FROM Calls ORDER BY end_time DESC"):
        if r["message_id"] in messages:
            calls[messages[r["message_id"]]["messageId"]] = r
    stored_calls = {int(r["callId"]): r for r in rows(acc, "SELECT * FROM calls")}
    check("calls", sorted(stored_calls), sorted(calls))
    for call_id, want in calls.items():
        have = stored_calls.get(call_id)
        if have is None:
            continue
        check(f"call {call_id} endTime", have["endTime"], want["end_time"])
        session = want["call_session_id"] or ""
        if session and session not in sessions:
            check(f"call {call_id} sessionId", have["sessionId"], session)
        sessions.add(session)
    stored_sessions = [r["sessionId"] or "" for r in stored_calls.values()]
    check("call sessions", len(set(stored_sessions) - {""}), len(stored_calls))

    check_pins(errors, acc, "contacts", "pkHash", contact_pins)
    check_pins(errors, acc, "groups", "uuid", group_pins)
    for table, key, fields in (("messages", "messageId", ("text", "attachmentFileName", "links")),
                               ("contacts", "contactId", ("name",)),
                               ("chats", "chatId", ("name",)), ("groups", "groupId", ("name",)),
                               ("calls", "callId", ("chatName",))):
        check_fts(errors, acc, table, key, fields)

    return {"errors": errors, "unread": unread, "owner": me}


def main(argv=None):
    parser = argparse.ArgumentParser(prog="import_oracle.py")
    parser.add_argument("--fixture", required=True)
    parser.add_argument("--account", required=True)
    parser.add_argument("--own", required=True)
    parser.add_argument("--clock", type=int, default=None)
    args = parser.parse_args(argv)
    # Closed before the answer: a process that serves many requests keeps no file open.
    main_db = sqlite3.connect(args.fixture)
    acc = sqlite3.connect(args.account)
    try:
        answer = compare(args, main_db, acc)
    finally:
        main_db.close()
        acc.close()
    json.dump(answer, sys.stdout)


if __name__ == "__main__":
    main()
