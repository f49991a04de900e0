"""Independent answer of the global message search: reads one JSON request from stdin
({"db": path, "own": [the account's key hashes], "lockedFavourites": whether the favourites chat
has a PIN or is hidden, "queries": [{"text": ..., "types": [...]}]}) and prints, per
query, the ids of the newest 60 visible messages whose indexed text matches, newest first, as
SQLite's own FTS5 finds them. Every typed term is one FTS5 string, the last one matched as a
prefix."""
import json
import sqlite3
import sys

DEFAULT_TYPES = ["text", "audio", "video", "image", "document"]


def fts_query(text, columns):
    terms = ['"' + term.replace('"', '""') + '"' for term in text.split()]
    if not terms:
        return None
    terms[-1] += "*"
    return "{%s} : (%s)" % (" ".join(columns), " ".join(terms))


def concealed(db):
    keys = [r[0] for r in db.execute("SELECT pkHash FROM contacts WHERE pinPass IS NOT ''")]
    groups = [r[0] for r in db.execute("SELECT uuid FROM groups WHERE pinPass IS NOT ''")]
    for key, group in db.execute(
            "SELECT contactPkHash, groupUuid FROM chats WHERE hidden = 1 AND favorites = 0"):
        if group:
            groups.append(group)
        else:
            keys.append(key)
    return keys or [""], groups or [""]


def search(db, text, types, own, locked_favourites):
    keys, groups = concealed(db)
    link_mode = "link" in types
    where = []
    params = []
    if link_mode:
        where.append("messageType IN (%s) AND links IS NOT ''" % ",".join("?" * len(DEFAULT_TYPES)))
        params += DEFAULT_TYPES
        columns = ["links"]
    else:
        chosen = types or DEFAULT_TYPES
        where.append("messageType IN (%s)" % ",".join("?" * len(chosen)))
        params += chosen
        columns = ["text", "attachmentFileName"]
    where.append(
        "((groupUuid NOT IN (%s) AND groupUuid IS NOT '') OR (senderPkHash NOT IN (%s) AND "
        "receiverPkHash NOT IN (%s) AND groupUuid IS ''))"
        % (",".join("?" * len(groups)), ",".join("?" * len(keys)), ",".join("?" * len(keys))))
    params += groups + keys + keys
    if locked_favourites:
        # The favourites chat's messages: both parties are the account's own hashes.
        where.append("NOT (senderPkHash IN (%s) AND receiverPkHash IN (%s) AND groupUuid IS '')"
                     % (",".join("?" * len(own)), ",".join("?" * len(own))))
        params += own + own
    query = fts_query(text, columns) if text else None
    if query:
        where.append(
            "messageId IN (SELECT r.obj_id FROM messages_fts_rel r JOIN messages_fts_prs p "
            "ON p.rowid = r.prs_id WHERE p.name = 'messages' AND r.fts_id IN "
            "(SELECT rowid FROM messages_fts WHERE messages_fts MATCH ?))")
        params.append(query)
    sql = ("SELECT messageId FROM messages WHERE " + " AND ".join(where)
           + " ORDER BY time DESC, messageId DESC LIMIT 60")
    return [str(row[0]) for row in db.execute(sql, params)]


def main():
    request = json.load(sys.stdin)
    db = sqlite3.connect("file:%s?mode=ro" % request["db"], uri=True)
    own = request["own"]
    locked = bool(request["lockedFavourites"])
    answers = [search(db, q["text"], q["types"], own, locked) for q in request["queries"]]
    json.dump(answers, sys.stdout)


if __name__ == "__main__":
    main()
