#!/usr/bin/env python3
"""Reads and writes JSON configuration files independently of Qt.

  dump <path>                  print the file's object, keys sorted, compact
  write <path>                 write the JSON text read from stdin
  bulk <path> <count> <size>   check a bulk configuration, print its tag

Exits non-zero, with the reason on stderr, when a file is no JSON object.
"""
import json
import sys


def reject_constant(name):
    raise ValueError(f"not JSON: {name}")


def load(path):
    with open(path, encoding="utf-8") as f:
        obj = json.load(f, parse_constant=reject_constant)
    if not isinstance(obj, dict):
        sys.exit(f"{path}: top level is a {type(obj).__name__}")
    return obj


def check_bulk(path, count, size):
    bulk = load(path)["bulk"]
    tag, entries = bulk["tag"], bulk["entries"]
    if bulk["count"] != count or len(entries) != count:
        sys.exit(f"{path}: {len(entries)} entries, {count} expected")
    for i in range(count):
        unit = f"{tag}:{i};"
        expected = (unit * (size // len(unit) + 1))[:size]
        if entries["e%02d" % i] != expected:
            sys.exit(f"{path}: entry {i} damaged")
    print(tag)


def main():
    command, path = sys.argv[1], sys.argv[2]
    if command == "dump":
        print(json.dumps(load(path), sort_keys=True, separators=(",", ":"), ensure_ascii=False))
    elif command == "write":
        obj = json.loads(sys.stdin.read())
        with open(path, "w", encoding="ascii") as f:
            json.dump(obj, f, ensure_ascii=True)
    elif command == "bulk":
        check_bulk(path, int(sys.argv[3]), int(sys.argv[4]))
    else:
        sys.exit(f"unknown command {command}")


main()
