#!/usr/bin/env python3
"""Runs moc over the listed headers that declare Qt classes and collects what it writes about
them into one meta-types file, as the type registrar reads the meta-types of other libraries."""
import argparse
import concurrent.futures
import os
import re
import subprocess
import sys

DECLARES = re.compile(rb"\b(Q_OBJECT|Q_GADGET|Q_NAMESPACE)\b")


def run_moc(args, header):
    name = os.path.relpath(header, args.root).replace(os.sep, "_")
    output = os.path.join(args.work, name + ".moc.cpp")
    command = [args.moc, "--output-json", "-o", output, "-I" + args.root]
    command += ["-I" + path for path in args.include]
    command.append(header)
    result = subprocess.run(command, capture_output=True, text=True)
    return header, output + ".json", result


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--moc", required=True)
    parser.add_argument("--output", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--root", required=True)
    parser.add_argument("--headers", required=True, help="a file naming one header per line")
    parser.add_argument("--include", action="append", default=[])
    args = parser.parse_args()

    with open(args.headers, encoding="utf-8") as listing:
        headers = sorted({line.strip() for line in listing if line.strip()})
    declaring = []
    for header in headers:
        with open(header, "rb") as source:
            if DECLARES.search(source.read()):
                declaring.append(header)
    os.makedirs(args.work, exist_ok=True)
    written = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=3) as pool:
        for header, json_file, result in pool.map(lambda h: run_moc(args, h), declaring):
            if result.returncode != 0:
                sys.stderr.write(result.stderr)
                return 1
            written.append(json_file)
    result = subprocess.run([args.moc, "--collect-json", "-o", args.output] + written,
                            capture_output=True, text=True)
    sys.stderr.write(result.stderr)
    return result.returncode


if __name__ == "__main__":
    sys.exit(main())
