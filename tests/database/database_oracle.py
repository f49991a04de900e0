"""Python's own sqlite3 module as an independent reader and fixture builder for the database
tests. Reads one JSON request per line from standard input and answers each with one line of
JSON, {"error": <why>} when the request failed; stops at the end of its input. Each request opens
the database afresh and closes it before the answer.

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
import traceback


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


def answer(request):
    db = connect(request["db"])
    try:
        op = request["op"]
        if op == "script":
            with open(request["file"], encoding="utf-8") as script:
                db.executescript(script.read())
            return {"ok": True}
        if op == "query":
            cursor = db.execute(request["sql"], request.get("params", []))
            return {"rows": [{k: to_json(r[k]) for k in r.keys()} for r in cursor.fetchall()]}
        if op == "schema":
            return schema(db)
        raise ValueError("unknown op " + op)
    finally:
        db.close()


def main():
    for line in iter(sys.stdin.readline, ""):
        try:
            reply = answer(json.loads(line))
        except Exception:  # whatever went wrong is this request's failure, told to the test
            reply = {"error": traceback.format_exc()}
        sys.stdout.write(json.dumps(reply) + "\n")
        sys.stdout.flush()


if __name__ == "__main__":
    main()
