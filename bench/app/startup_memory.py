#!/usr/bin/python3
"""Where the memory of our second start goes: /proc/<pid>/smaps of the process tree 10 s after
the first mapped window, summed per mapping and per kind of mapping.

The starts are startup_bench.py's (the same test program, command line, data root and
environment; the first start fills the data root, the second is measured). For each kind
(anonymous memory, Mesa and its LLVM, Qt's libraries, Qt's plugins and QML modules, this
program's own files, fonts, the other libraries, other files) and for the largest mappings it
prints Rss, Pss and the anonymous part (pages written, e.g. by relocation), medians of --runs
runs; with --before, the other build's beside them, the two builds taking turns going first.
Pss depends on what else maps the same files (test suites on other cores share the system's
Qt and Mesa pages): compare Rss across sessions, Pss within one.

    /usr/bin/python3 bench/app/startup_memory.py [--build build] [--before OTHER_BUILD]
        [--runs 3] [--cores 11-14] [--top 30]
"""
import argparse
import collections
import os
import re
import shutil
import statistics
import tempfile

import startup_bench

FIELDS = ("Rss", "Pss", "Anonymous")
# First match wins; a mapping's name is its path, or the kernel's bracketed name.
KINDS = (
    ("anonymous", re.compile(r"^\[(anon|heap|stack)|^/memfd:|^/SYSV")),
    ("Mesa and LLVM", re.compile(r"/dri/|libLLVM|libGL|libEGL|libOpenGL|libglapi|libgbm|libdrm"
                                 r"|libz3|libsensors|libelf|libedit|libxshmfence|libpciaccess")),
    ("Qt plugins and QML modules", re.compile(r"/qt6/(plugins|qml)/")),
    ("Qt libraries", re.compile(r"/libQt6")),
    ("fonts", re.compile(r"/fonts/|fontconfig")),
    ("other libraries", re.compile(r"\.so(\.|$)")),
)


def smaps_by_mapping(pid):
    """{mapping name: Counter of FIELDS in KiB} over pid and its descendants."""
    totals = collections.defaultdict(collections.Counter)
    for member in startup_bench.process_tree(pid):
        try:
            with open(f"/proc/{member}/smaps") as smaps:
                name = None
                for line in smaps:
                    parts = line.split(maxsplit=5)
                    if len(parts) >= 5 and "-" in parts[0] and ":" in parts[3]:
                        name = parts[5].strip() if len(parts) > 5 else "[anon]"
                    elif parts and parts[0][:-1] in FIELDS:
                        totals[name][parts[0][:-1]] += int(parts[1])
        except OSError:
            continue
    return totals


def kind_of(name, program_folder):
    if name.startswith(program_folder):
        return "this program"
    for kind, pattern in KINDS:
        if pattern.search(name):
            return kind
    return "other files"


def second_start(program, cores, url):
    """The smaps of one second start, after a first start on the same fresh home."""
    home = tempfile.mkdtemp(prefix="bench-memory-")
    try:
        env = dict(startup_bench.fresh_env(home), VORLANE_SERVER=url, LIBGL_ALWAYS_SOFTWARE="1")
        control_path = env["VORLANE_TEST_CONTROL"] = f"{home}/control.sock"
        pin = ["taskset", "-c", cores] if cores else []
        command = [*pin, program, startup_bench.KEY, "master"]
        startup_bench.measure(command, env, control_path)
        return startup_bench.measure(command, env, control_path, smaps_by_mapping)["inspected"]
    finally:
        shutil.rmtree(home, ignore_errors=True)


def medians(runs, group):
    """{key: {field: median KiB}} over the runs, a run's mappings grouped by group(name)."""
    grouped = []
    for run in runs:
        sums = collections.defaultdict(collections.Counter)
        for name, fields in run.items():
            sums[group(name)].update(fields)
        grouped.append(sums)
    keys = set().union(*grouped)
    return {key: {field: statistics.median(sums[key][field] for sums in grouped)
                  for field in FIELDS} for key in keys}


def cell(figures, key):
    values = figures.get(key)
    return " ".join(f"{values[f] / 1024:7.1f}" if values else f"{'-':>7}" for f in FIELDS)


def print_table(title, builds, keys):
    names = list(builds)
    print(f"\n{title} (MiB: {' '.join(FIELDS)})")
    print(f"{'':44} " + "   ".join(f"{name:^23}" for name in names))
    for key in keys:
        label = key if len(key) <= 44 else "..." + key[-41:]
        print(f"{label:44} " + "   ".join(cell(builds[name], key) for name in names))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default=os.path.join(startup_bench.ROOT, "build"))
    parser.add_argument("--before", help="another build of ours measured in the same turns")
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--cores", help="taskset's core list for the program, e.g. 11-14")
    parser.add_argument("--top", type=int, default=30, help="mappings listed by Rss")
    args = parser.parse_args()

    startup_bench.ensure_packages(["xvfb", "python3-xlib"])
    programs = {"after": os.path.abspath(startup_bench.test_program(args.build))}
    if args.before:
        programs["before"] = os.path.abspath(startup_bench.test_program(args.before))
    print(startup_bench.machine_line(args.cores))
    runs = {name: [] for name in programs}
    server, url = startup_bench.start_stand_in_server()
    try:
        order = list(programs)
        for run in range(args.runs):
            shift = run % len(order)
            for name in order[shift:] + order[:shift]:
                runs[name].append(second_start(programs[name], args.cores, url))
    finally:
        server.stdin.close()
        server.wait(20)

    def folder(name):
        return programs[name].rsplit("/tests/program/", 1)[0]

    kinds = {name: medians(runs[name], lambda m, f=folder(name): kind_of(m, f))
             for name in programs}
    for figures in kinds.values():
        figures["total"] = {f: sum(v[f] for v in figures.values()) for f in FIELDS}
    order = sorted(kinds["after"], key=lambda k: (k == "total", -kinds["after"][k]["Rss"]))
    print_table("By kind of mapping", kinds, order)

    # Paths inside either build read as the same mapping.
    def same_path(name, build):
        return name.replace(folder(build), "<build>")

    mappings = {name: medians(runs[name], lambda m, b=name: same_path(m, b)) for name in programs}
    top = sorted(mappings["after"], key=lambda k: -mappings["after"][k]["Rss"])[:args.top]
    print_table(f"The {args.top} largest mappings by Rss", mappings, top)
    print(startup_bench.machine_line(args.cores))


if __name__ == "__main__":
    main()
