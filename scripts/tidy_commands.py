#!/usr/bin/env python3
"""Writes the compile commands clang-tidy checks the project's own sources with: those of the
layer libraries and the program, not of the tests and benchmarks (half the units, which would
double the run).

Usage: tidy_commands.py <build dir> <output dir>

Of a unity build (build/**/Unity/*.cxx, eight sources to a unit) the units are kept as they are:
each parses the Qt headers once for its eight sources, a sixth of the time of checking the sources
one by one. Units of generated sources only (QML caches, type registrations) and the files the
build generates (moc, resources, protocol records) are left out. The sanitizer build (clang) is
the one to check: its precompiled headers are clang's, which clang-tidy reads instead of parsing
those headers again. A source that tests VORLANE_SANITIZED is checked as the normal build compiles
it, without that definition (nor the precompiled header, which holds it). Of a GCC build the
precompiled header is left out, since clang cannot read GCC's, and GCC's options that clang does
not know are dropped.
"""

import json
import os
import re
import shlex
import sys

UNCHECKED = ("tests/", "bench/")
GCC_ONLY = {"-fpch-preprocess", "-Wno-subobject-linkage", "-Winvalid-pch"}
SANITIZED = "-DVORLANE_SANITIZED"


def sources(path, build):
    """The sources a unit compiles, or the file itself; None for a unit of generated ones only."""
    if "/Unity/" not in path:
        return [path]
    with open(path, encoding="utf-8") as unit:
        included = re.findall(r'^#include "([^"]+)"$', unit.read(), re.MULTILINE)
    own = [source for source in included if not source.startswith(build)]
    return own or None


def checked(entry, root, build):
    path = entry["file"]
    if any(path.startswith(top + folder) for top in (root, build) for folder in UNCHECKED):
        return False
    # The fuzz targets compile a few of the libraries' sources once more.
    words = shlex.split(entry["command"])
    if "-o" in words and words[words.index("-o") + 1].startswith(UNCHECKED):
        return False
    if "/Unity/" in path:
        return sources(path, build) is not None
    return path.startswith(root) and not path.startswith(build)


def tests_sanitized(path, build):
    for source in sources(path, build):
        with open(source, encoding="utf-8") as text:
            if "VORLANE_SANITIZED" in text.read():
                return True
    return False


def without_pch(words):
    """The words without a precompiled header: GCC's -include, clang's -Xclang pairs."""
    kept = []
    index = 0
    while index < len(words):
        word = words[index]
        if word == "-include" and words[index + 1].endswith("cmake_pch.hxx"):
            index += 2
        elif (word == "-Xclang" and index + 3 < len(words)
              and words[index + 1] in ("-include-pch", "-include")
              and words[index + 3].endswith(("cmake_pch.hxx", "cmake_pch.hxx.pch"))):
            index += 4
        else:
            kept.append(word)
            index += 1
    return kept


def tidy_words(entry, build):
    words = [word for word in shlex.split(entry["command"]) if word not in GCC_ONLY]
    clang_pch = "-include-pch" in words
    if SANITIZED in words and tests_sanitized(entry["file"], build):
        return without_pch([word for word in words if word != SANITIZED])
    return words if clang_pch else without_pch(words)


def main():
    build = os.path.realpath(sys.argv[1]) + os.sep
    out = os.path.realpath(sys.argv[2])
    root = os.path.realpath(os.path.join(os.path.dirname(__file__), "..")) + os.sep
    with open(os.path.join(build, "compile_commands.json"), encoding="utf-8") as commands:
        entries = json.load(commands)
    tidy = [
        {**entry, "command": shlex.join(tidy_words(entry, build))}
        for entry in entries
        if checked(entry, root, build)
    ]
    os.makedirs(out, exist_ok=True)
    with open(os.path.join(out, "compile_commands.json"), "w", encoding="utf-8") as result:
        json.dump(tidy, result, indent=1)


if __name__ == "__main__":
    main()
