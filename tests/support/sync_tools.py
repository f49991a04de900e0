#!/usr/bin/python3
"""The Python tools of the sync tests in one process that a test program keeps running, so that
it pays for Python's start and its imports (cryptography's among them) once, not per snapshot.

    sync_tools.py serve

Reads one JSON request per line on standard input and answers each with one line of JSON,
{"error": <why>} when the request failed; stops at the end of its input. Requests:
  {"tool": "make_snapshot" | "main_device_db" | "import_oracle", "args": [...]}
      runs that script's main() with the arguments, as its command line would:
      {"output": what it printed}
  {"tool": "content", "db": FILE}  every table of the database, row by row in a fixed order
  {"tool": "indexes", "db": FILE}  the indexes of the database with their definitions
  {"tool": "pick", "db": FILE, "sql": SQL}  the first column of the first row of SQL, where
      %1 stands for main_device_db.IMPORTED (the messages a desktop imports)
The readers answer {"output": text} with Python's sqlite3 and open the database afresh for each
request. What the tools' own child programs (zip, 7z) print goes to standard error, never into
the answers.
"""

import contextlib
import io
import json
import os
import sqlite3
import sys
import traceback

import import_oracle
import main_device_db
import make_snapshot

TOOLS = {
    "make_snapshot": make_snapshot.main,
    "main_device_db": main_device_db.main,
    "import_oracle": import_oracle.main,
}


def content(path):
    db = sqlite3.connect(path)
    try:
        for (t,) in db.execute("SELECT name FROM sqlite_master WHERE type='table' ORDER BY name"):
            print(t, sorted(repr(r) for r in db.execute(f'SELECT * FROM "{t}"')))
    finally:
        db.close()


def indexes(path):
    db = sqlite3.connect(path)
    try:
        print(sorted(db.execute("SELECT name, tbl_name, sql FROM sqlite_master WHERE "
                                "type='index'")))
    finally:
        db.close()


def pick(path, sql):
    db = sqlite3.connect(path)
    try:
        print(db.execute(sql.replace("%1", main_device_db.IMPORTED)).fetchone()[0])
    finally:
        db.close()


def run(request):
    tool = request["tool"]
    if tool in TOOLS:
        TOOLS[tool](request["args"])
    elif tool == "content":
        content(request["db"])
    elif tool == "indexes":
        indexes(request["db"])
    elif tool == "pick":
        pick(request["db"], request["sql"])
    else:
        raise ValueError(f"no tool {tool!r}")


def answer(line):
    printed = io.StringIO()
    try:
        with contextlib.redirect_stdout(printed):
            run(json.loads(line))
    except SystemExit as exit:
        # A tool's sys.exit() or argparse's refusal: a failure unless it exits 0, as its
        # command line's status would be.
        if exit.code not in (None, 0):
            return {"error": f"exited with {exit.code}"}
    except Exception:  # whatever went wrong is this request's failure, told to the test
        return {"error": traceback.format_exc()}
    return {"output": printed.getvalue()}


def serve():
    answers = os.fdopen(os.dup(sys.stdout.fileno()), "w", encoding="utf-8")
    os.dup2(sys.stderr.fileno(), sys.stdout.fileno())
    for line in iter(sys.stdin.readline, ""):
        answers.write(json.dumps(answer(line), separators=(",", ":")) + "\n")
        answers.flush()


if __name__ == "__main__":
    if sys.argv[1:] == ["serve"]:
        serve()
    else:
        sys.exit(__doc__)
