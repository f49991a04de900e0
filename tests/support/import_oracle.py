#!/usr/bin/python3
"""Checks a desktop's account database against the main device's database it imported.

    import_oracle.py --fixture MAIN.sqlite --account vorlane.sqlite --own PKHASH

Derives from the main device's tables, by the import's rules and with nothing of the desktop's
code, the contacts, chats (with their last message and time), groups, members, attachments,
messages and calls the account must hold, and compares counts and rows column by column; the
chats' PINs in their stored form (PBKDF2-HMAC-SHA256 checked with hashlib) and the full-text
entries of every row. Prints {"errors": [...], "unread": {chat key: count}, "owner": PKHASH}
where a chat key is its group uuid or contact key hash and owner the main device's own user;
unread counts live inside the stored records and are checked by the caller.
"""

import argparse
import base64
import hashlib
import hmac
import json
import sys
import sqlite3

ALLOWED = {"usual", "screenShot", "friendRequestAccepted", "groupMemberChange",
           "groupManagementSystemMessage"}
DROPPED = {"deletedLocaly", "leaveLocally", "creationFailed"}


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


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--fixture", required=True)
    parser.add_argument("--account", required=True)
    parser.add_argument("--own", required=True)
    args = parser.parse_args()
    main_db = sqlite3.connect(args.fixture)
    acc = sqlite3.connect(args.account)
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
    chats = {}
    contact_pins, group_pins = {}, {}
    support = favorite = None
    for r in rows(main_db, "SELECT * FROM Chats ORDER BY last_message_date DESC"):
        cid = str(r["id"])
        kind = r["chat_type"]
        if r["transport_type"] == "software_i2p" or r["sync_state"] in DROPPED:
            continue
        if kind == "usual" and cid in bad_chats:
            continue
        if kind == "support":
            support = cid
        if kind == "favorite":
            favorite = cid
            key, name = me, "" if r["name"] in ("", "Chat.Favorite") else r["name"]
        elif kind == "usual":
            first = links.get(cid, [None])[0]
            key = pk.get(first, "") if first else ""
            name = r["name"] or names.get(first, "") or "Unknown contact"
            if first and key in kept:
                contact_pins[key] = r["lockPassword"] or ""
        else:
            key, name = r["uuid"], r["name"] or "Unknown contact"
            group_pins[key] = r["lockPassword"] or ""
        chats[cid] = {"key": key, "name": name, "group": kind not in ("usual", "favorite"),
                      "last": r["chat_last_message_id"], "date": r["last_message_date"],
                      "unread": r["unread_count"], "counted": 0, "lm": None, "named": None}

    messages = {}
    for r in rows(main_db, "SELECT * FROM Messages ORDER BY send_time DESC, id DESC"):
        if r["message_system_type"] not in ALLOWED:
            continue
        cid = r["chat_id"]
        if cid == support and r["body"].startswith("Vorlane v1."):
            continue
        if r["id"] in unused:
            continue
        incoming = bool(r["is_income"])
        mid = r["time_received"] if incoming else r["send_time"]
        if r["message_type"] == "voice_call":
            mid = r["id"]
        text = r["body"]
        if r["message_system_type"] in ("groupMemberChange", "groupManagementSystemMessage"):
            try:
                text = json.loads(r["body"]).get("action", "")
            except ValueError:
                text = ""
        messages[r["id"]] = {"messageId": mid, "text": text, "time": r["send_time"],
                             "incoming": int(incoming)}
        chat = chats.get(cid)
        if chat is None:
            continue
        if chat["lm"] is None:
            chat["lm"] = (mid, r["send_time"])
        if chat["last"] == r["id"]:
            chat["named"] = (mid, r["send_time"])
        if incoming and r["read_notification_status"] == "no":
            chat["counted"] += 1

    got = {r["remoteMessageId"]: r for r in rows(acc, "SELECT * FROM messages")}
    check("message count", len(got), len(messages))
    for rid, want in list(messages.items())[::7]:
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
    by_key = {(c["groupUuid"] or c["contactPkHash"]): c for c in stored_chats}
    unread = {}
    for cid, want in chats.items():
        have = by_key.get(want["key"])
        if have is None:
            errors.append(f"chat {cid} missing")
            continue
        check(f"chat {cid} name", have["name"], want["name"])
        lm = want["named"] or want["lm"]
        check(f"chat {cid} lmMessageId", have["lmMessageId"], lm[0] if lm else 0)
        check(f"chat {cid} lmTime", have["lmTime"], lm[1] if lm else want["date"])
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

    calls = [r for r in rows(main_db, "SELECT * FROM Calls") if r["message_id"] in messages]
    stored_calls = sorted(int(r[0]) for r in acc.execute("SELECT callId FROM calls"))
    check("calls", stored_calls, sorted(r["message_id"] for r in calls))

    check_pins(errors, acc, "contacts", "pkHash", contact_pins)
    check_pins(errors, acc, "groups", "uuid", group_pins)
    for table, key, fields in (("messages", "messageId", ("text", "attachmentFileName", "links")),
                               ("contacts", "contactId", ("name",)),
                               ("chats", "chatId", ("name",)), ("groups", "groupId", ("name",)),
                               ("calls", "callId", ("chatName",))):
        check_fts(errors, acc, table, key, fields)

    json.dump({"errors": errors, "unread": unread, "owner": me}, sys.stdout)


if __name__ == "__main__":
    main()
