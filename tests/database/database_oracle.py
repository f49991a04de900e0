"""Python's own sqlite3 module as an independent reader and fixture builder for the database
tests. Reads one JSON request from standard input and prints one JSON answer.

Requests (objects with "op" and "db"):
  script   "file": runs the SQL script file on the database (creating it), for fixtures.
  query    "sql", optional "params" (object or list): {"rows": [...]} with each row an object;
           bytes come as {"hex": ...}.
  schema   {"tables": {name: {"sql", "columns": [{name, type, pk, notnull, dflt}], "indexes":
           [{name, unique, columns}]}}, "journal_mode"} for every table of sqlite_master.
"""
import json
import sqlite3
import sys


def to_json(value):
    if isinstance(value, bytes):
        return {"hex": value.hex()}
    return value


def connect(path):
    connection = sqlite3.connect(path, timeout=30, isolation_level=None)
    connection.row_factory = sqlite3.Row
    return connection


def schema(db):
    tables = {}
    for row in db.execute("SELECT name, sql FROM sqlite_master WHERE type = 'table'"):
        name = row["name"]
        columns = [{"name": c["name"], "type": c["type"], "pk": c["pk"],
                    "notnull": c["notnull"], "dflt": c["dflt_value"]}
                   for c in db.execute("SELECT * FROM pragma_table_info(?)", (name,))]
        indexes = []
        for index in db.execute("SELECT * FROM pragma_index_list(?)", (name,)):
            names = [r["name"] for r in db.execute(
                "SELECT * FROM pragma_index_info(?) ORDER BY seqno", (index["name"],))]
            indexes.append({"name": index["name"], "unique": index["unique"],
                            "origin": index["origin"], "columns": names})
        tables[name] = {"sql": row["sql"], "columns": columns, "indexes": indexes}
    mode = db.execute("PRAGMA journal_mode").fetchone()[0]
    return {"tables": tables, "journal_mode": mode}


def main():
    request = json.load(sys.stdin)
    db = connect(request["db"])
    op = request["op"]
    if op == "script":
        with open(request["file"], encoding="utf-8") as script:
            db.executescript(script.read())
        answer = {"ok": True}
    elif op == "query":
        cursor = db.execute(request["sql"], request.get("params", []))
        answer = {"rows": [{k: to_json(r[k]) for k in r.keys()} for r in cursor.fetchall()]}
    elif op == "schema":
        answer = schema(db)
    else:
        raise SystemExit("unknown op " + op)
    db.close()
    json.dump(answer, sys.stdout)


if __name__ == "__main__":
    main()
