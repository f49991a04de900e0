#!/usr/bin/env python3
"""Writes the compile commands clang-tidy checks the project's own sources with: those of the
layer libraries and the program, not of the tests and benchmarks (half the units, which would
double the run).

Usage: tidy_commands.py <build dir> <output dir>

Of a unity build (build/**/Unity/*.cxx, eight sources to a unit) the units are kept as they are:
each parses the Qt headers once for its eight sources, a sixth of the time of checking the sources
one by one. Units of generated sources only (QML caches, type registrations), the files the build
generates (moc, resources, protocol records) and the precompiled header are left out: clang cannot
read GCC's, and each source is checked with the includes it names itself. GCC's options that clang
does not know are dropped.
"""

import json
import os
import re
import shlex
import sys

UNCHECKED = ("tests/", "bench/")
GCC_ONLY = {"-fpch-preprocess", "-Wno-subobject-linkage", "-Winvalid-pch"}


def checked(path, root, build):
    if any(path.startswith(top + folder) for top in (root, build) for folder in UNCHECKED):
        return False
    if "/Unity/" in path:
        with open(path, encoding="utf-8") as unit:
            included = re.findall(r'^#include "([^"]+)"$', unit.read(), re.MULTILINE)
        return any(not source.startswith(build) for source in included)
    return path.startswith(root) and not path.startswith(build)


def tidy_words(command):
    words = []
    for word in shlex.split(command):
        if words and words[-1] == "-include" and word.endswith("cmake_pch.hxx"):
            words.pop()
        elif word not in GCC_ONLY:
            words.append(word)
    return words


def main():
    build = os.path.realpath(sys.argv[1]) + os.sep
    out = os.path.realpath(sys.argv[2])
    root = os.path.realpath(os.path.join(os.path.dirname(__file__), "..")) + os.sep
    with open(os.path.join(build, "compile_commands.json"), encoding="utf-8") as commands:
        entries = json.load(commands)
    tidy = [
        {**entry, "command": shlex.join(tidy_words(entry["command"]))}
        for entry in entries
        if checked(entry["file"], root, build)
    ]
    os.makedirs(out, exist_ok=True)
    with open(os.path.join(out, "compile_commands.json"), "w", encoding="utf-8") as result:
        json.dump(tidy, result, indent=1)


if __name__ == "__main__":
    main()
