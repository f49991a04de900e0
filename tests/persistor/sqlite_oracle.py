"""Reads and changes SQLite databases with Python's own sqlite3 module, as an oracle for the
persistence tests. Reads one JSON request from standard input and prints one JSON answer.

Requests (each an object with "op" and "db"):
  schema   "table": the table's CREATE text, its columns (table_info) and its indexes
           (index_list with each index's CREATE text and columns, in index order).
  rows     "table", "key": every row ordered by key, each column as JSON (bytes as {"hex": ..}),
           and for each row whether __hash__ is the MD5 digest of __object__.
  query    "sql", optional "params" (an object of named or a list of positional parameters):
           the rows, and the number of rows the statement changed.
  integrity: the lines of PRAGMA integrity_check.
Bytes in parameters are given as {"hex": "..."}.
"""
import hashlib
import json
import sqlite3
import sys


def to_json(value):
    if isinstance(value, bytes):
        return {"hex": value.hex()}
    return value


def from_json(value):
    if isinstance(value, dict) and "hex" in value:
        return bytes.fromhex(value["hex"])
    return value


def connect(path):
    connection = sqlite3.connect(path, timeout=30, isolation_level=None)
    connection.row_factory = sqlite3.Row
    return connection


def schema(db, request):
    table = request["table"]
    row = db.execute("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?",
                     (table,)).fetchone()
    columns = [dict(r) for r in db.execute("SELECT * FROM pragma_table_info(?)", (table,))]
    indexes = []
    for index in db.execute("SELECT * FROM pragma_index_list(?)", (table,)):
        sql = db.execute("SELECT sql FROM sqlite_master WHERE type = 'index' AND name = ?",
                         (index["name"],)).fetchone()
        names = [r["name"] for r in
                 db.execute("SELECT * FROM pragma_index_info(?) ORDER BY seqno",
                            (index["name"],))]
        indexes.append({"name": index["name"], "unique": index["unique"],
                        "sql": sql["sql"] if sql else None, "columns": names})
    return {"sql": row["sql"] if row else None, "columns": columns, "indexes": indexes}


def rows(db, request):
    answer = []
    for row in db.execute("SELECT * FROM %s ORDER BY %s" % (request["table"], request["key"])):
        record = {key: to_json(row[key]) for key in row.keys()}
        if "__object__" in row.keys() and "__hash__" in row.keys():
            data = row["__object__"]
            record["hashMatches"] = (data is not None
                                     and hashlib.md5(data).digest() == row["__hash__"])
        answer.append(record)
    return answer


def query(db, request):
    params = request.get("params", [])
    if isinstance(params, dict):
        params = {key.lstrip(":"): from_json(value) for key, value in params.items()}
    else:
        params = [from_json(value) for value in params]
    cursor = db.execute(request["sql"], params)
    result = [[to_json(value) for value in row] for row in cursor.fetchall()]
    return {"rows": result, "changes": db.total_changes}


def integrity(db, request):
    return [row[0] for row in db.execute("PRAGMA integrity_check")]


def main():
    request = json.load(sys.stdin)
    db = connect(request["db"])
    try:
        handler = {"schema": schema, "rows": rows, "query": query, "integrity": integrity}
        json.dump(handler[request["op"]](db, request), sys.stdout)
    finally:
        db.close()


if __name__ == "__main__":
    main()
