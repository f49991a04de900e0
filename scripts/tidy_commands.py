#!/usr/bin/env python3
"""Writes the compile commands clang-tidy checks the project's own sources with: those of the
layer libraries and the program, not of the tests and benchmarks (half the units, which would
double the run).

Usage: tidy_commands.py <build dir> <output dir>
       tidy_commands.py --source-lines <findings >findings   (the sources' own lines)

Of a unity build (build/**/Unity/*.cxx, sixteen sources to a unit) the units are checked whole:
each parses the Qt headers once for its sources, a fraction of the time of checking the sources one
by one. The static analyzer checks (clang-analyzer-*) follow the paths of the main file's functions
only, and a unity unit's sources are included files to it: each unit is therefore written out with
its sources' text itself, each behind a #line directive naming the source, so that every function
of the sources is the main file's. Units of generated sources only (QML caches, type registrations)
and the files the build generates (moc, resources, protocol records) are left out. The sanitizer
build (clang) is the one to check: its precompiled headers are clang's, which clang-tidy reads
instead of parsing those headers again. A source that tests VORLANE_SANITIZED is checked as the
normal build compiles it, without that definition (nor the precompiled header, which holds it). Of
a GCC build the precompiled header is left out, since clang cannot read GCC's, and GCC's options
that clang does not know are dropped.

clang-tidy names a finding of a written unit by the unit's line; --source-lines names it by the
source's, from the unit's #line directives.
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


def written_unit(entry, build, out):
    """The entry for a unity unit written out with its own sources' text (see above)."""
    path = entry["file"]
    own = sources(path, build)
    if own == [path]:
        return entry
    target = os.path.basename(os.path.dirname(os.path.dirname(path)))
    unit = os.path.join(out, "units", target.removesuffix(".dir") + "_" + os.path.basename(path))
    os.makedirs(os.path.dirname(unit), exist_ok=True)
    with open(unit, "w", encoding="utf-8") as written:
        for source in own:
            with open(source, encoding="utf-8") as text:
                content = text.read()
            written.write('#line 1 "%s"\n%s' % (source, content))
            if not content.endswith("\n"):
                written.write("\n")
    words = shlex.split(entry["command"])
    words[words.index(path)] = unit
    # A source's quoted includes are looked for beside it first.
    for folder in sorted({os.path.dirname(source) for source in own}):
        words += ["-iquote", folder]
    return {**entry, "file": unit, "command": shlex.join(words)}


LINE = re.compile(r'^#line 1 "([^"]+)"$')
FINDING = re.compile(r"^(\S+/units/[^:]+\.cxx):(\d+):")


def source_line(unit, line, units):
    """The source and its line of a written unit's line."""
    if unit not in units:
        with open(unit, encoding="utf-8") as text:
            units[unit] = [(number, match.group(1)) for number, match in
                           ((number, LINE.match(text_line))
                            for number, text_line in enumerate(text, start=1)) if match]
    source, start = unit, 0
    for number, named in units[unit]:
        if number >= line:
            break
        source, start = named, number
    return source, line - start


def print_source_lines(findings):
    units = {}
    for finding in findings:
        match = FINDING.match(finding)
        if match and os.path.exists(match.group(1)):
            source, line = source_line(match.group(1), int(match.group(2)), units)
            finding = "%s:%d:%s" % (source, line, finding[match.end():])
        sys.stdout.write(finding)


def main():
    if sys.argv[1] == "--source-lines":
        print_source_lines(sys.stdin)
        return
    build = os.path.realpath(sys.argv[1]) + os.sep
    out = os.path.realpath(sys.argv[2])
    root = os.path.realpath(os.path.join(os.path.dirname(__file__), "..")) + os.sep
    with open(os.path.join(build, "compile_commands.json"), encoding="utf-8") as commands:
        entries = json.load(commands)
    tidy = [
        written_unit({**entry, "command": shlex.join(tidy_words(entry, build))}, build, out)
        for entry in entries
        if checked(entry, root, build)
    ]
    os.makedirs(out, exist_ok=True)
    with open(os.path.join(out, "compile_commands.json"), "w", encoding="utf-8") as result:
        json.dump(tidy, result, indent=1)


if __name__ == "__main__":
    main()
