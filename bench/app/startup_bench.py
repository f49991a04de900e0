#!/usr/bin/python3
"""Start-up time and memory of the desktop program beside a peer desktop messenger.

Each start runs under a fresh Xvfb with an empty home: a first start on the empty home and a
second start on the data root the first one left (the screen a returning user gets). Both
programs are timed to the same endpoint, their first mapped top-level window, as an X client
of the display that listens for the map sees it. Ours is the test build of the program with
the full interface over an account on the stand-in server; its first drawn frame (the main
window's first swapped frame, by the program's own clock over the control socket) is reported
beside it. Memory is taken 10 s after the window, over the process and its children, as
proportional set size (PSS: a page shared by n processes counts 1/n, so shared libraries are
not counted twice) beside resident set size (RSS).

The programs take turns going first; each figure is the median of --runs runs. --before names
a second build of ours (the landed code) measured in the same turns, so the "before" and
"after" figures come from the same session. --cores pins the programs with taskset. The peer
is Debian's telegram-desktop, installed here when missing; it is only started and measured,
never used (without an account it shows its introduction at every start). Prints a table and
one JSON line per figure, with its goal where it has one.

    /usr/bin/python3 bench/app/startup_bench.py [--build build] [--before OTHER_BUILD]
        [--runs 5] [--cores 11-14]
"""
import argparse
import json
import os
import select
import shutil
import signal
import socket
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SETTLE_S = 10
WINDOW_TIMEOUT_S = 60
POLL_S = 0.01
KEY = "StartupBench"
# Second start, ours over the peer's, each to its first mapped window.
GOALS = {"window_s": 0.25, "pss_mib": 0.5}
STARTS = ("first", "second")


_installed = set()


def ensure_packages(packages):
    """Installs those of packages that are missing; each is looked up once per process."""
    missing = [p for p in packages if p not in _installed
               and subprocess.run(["dpkg-query", "-W", "-f=${Status}", p],
                                  capture_output=True, text=True).stdout != "install ok installed"]
    if missing:
        subprocess.run(["apt-get", "update", "-qq"], check=True)
        subprocess.run(["apt-get", "install", "-y", "-qq", *missing], check=True,
                       env=dict(os.environ, DEBIAN_FRONTEND="noninteractive"))
    _installed.update(packages)


class Xvfb:
    """A fresh X server, with a client of its own listening for top-level windows to map."""

    def __init__(self, screen="1600x1000x24"):
        self.screen = screen

    def __enter__(self):
        ensure_packages(["xvfb", "python3-xlib"])
        from Xlib import X, display
        read_fd, write_fd = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", self.screen, "-nolisten", "tcp"],
            pass_fds=[write_fd], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_fd)
        with os.fdopen(read_fd) as pipe:
            self.display = ":" + pipe.readline().strip()
        self.client = display.Display(self.display)
        self.client.screen().root.change_attributes(event_mask=X.SubstructureNotifyMask)
        self.client.sync()
        return self

    def wait_for_map(self, process, deadline_ns):
        """CLOCK_MONOTONIC nanoseconds at which the first top-level window (not an
        override-redirect popup) was mapped. Without a window manager, a mapped top-level
        window is a viewable one."""
        from Xlib import X
        while time.monotonic_ns() < deadline_ns:
            while self.client.pending_events():
                event = self.client.next_event()
                if event.type == X.MapNotify and not event.override:
                    return time.monotonic_ns()
            if process.poll() is not None:
                raise RuntimeError(f"the program ended with {process.returncode} before its window")
            select.select([self.client], [], [], 0.05)
        raise RuntimeError(f"no window of process {process.pid} within {WINDOW_TIMEOUT_S} s")

    def __exit__(self, *args):
        self.client.close()
        self.process.terminate()
        self.process.wait(10)


def process_tree(pid):
    children = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as stat:
                fields = stat.read().rsplit(")", 1)[1].split()
            children.setdefault(int(fields[1]), []).append(int(entry))
        except OSError:
            continue
    tree, pending = [], [pid]
    while pending:
        current = pending.pop()
        tree.append(current)
        pending.extend(children.get(current, []))
    return tree


def tree_memory_kib(pid):
    """(PSS, RSS) in KiB of pid and its descendants, from smaps_rollup."""
    pss = rss = 0
    for member in process_tree(pid):
        try:
            with open(f"/proc/{member}/smaps_rollup") as rollup:
                for line in rollup:
                    if line.startswith("Pss:"):
                        pss += int(line.split()[1])
                    elif line.startswith("Rss:"):
                        rss += int(line.split()[1])
        except OSError:
            pass
    return pss, rss


def control(path, command, timeout_s=5):
    """One command over the test program's control socket; None while it does not answer."""
    try:
        with socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) as connection:
            connection.settimeout(timeout_s)
            connection.connect(path)
            connection.sendall(json.dumps(command).encode() + b"\n")
            answer = b""
            while not answer.endswith(b"\n"):
                piece = connection.recv(65536)
                if not piece:
                    return None
                answer += piece
            return json.loads(answer)
    except OSError:
        return None


def wait_for_first_frame(process, path, deadline_ns):
    """CLOCK_MONOTONIC nanoseconds of the main window's first swapped frame."""
    while time.monotonic_ns() < deadline_ns:
        if process.poll() is not None:
            raise RuntimeError(f"the program ended with {process.returncode} before its first frame")
        answer = control(path, {"cmd": "firstFrame"})
        if answer and answer.get("monotonicNs"):
            return int(answer["monotonicNs"])
        time.sleep(POLL_S)
    raise RuntimeError(f"no frame of process {process.pid} within {WINDOW_TIMEOUT_S} s")


def stop(process, timeout_s):
    """Ends a program by SIGTERM, by SIGKILL when it has not ended within timeout_s."""
    process.send_signal(signal.SIGTERM)
    try:
        process.wait(timeout_s)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


def measure(command, env, control_path, inspect=None):
    """One start: seconds to the first mapped window, to the first frame (where the program
    tells it over control_path, else None), and (PSS, RSS) KiB SETTLE_S after the window;
    inspect(pid), where given, is called then too and its result kept under "inspected"."""
    with Xvfb() as xvfb:
        env = dict(env, DISPLAY=xvfb.display)
        started_ns = time.monotonic_ns()
        deadline_ns = started_ns + WINDOW_TIMEOUT_S * 10**9
        process = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL, stdin=subprocess.DEVNULL)
        try:
            mapped_ns = xvfb.wait_for_map(process, deadline_ns)
            frame_s = None
            if control_path:
                frame_s = (wait_for_first_frame(process, control_path, deadline_ns)
                           - started_ns) / 1e9
            time.sleep(max(0.0, SETTLE_S - (time.monotonic_ns() - mapped_ns) / 1e9))
            pss, rss = tree_memory_kib(process.pid)
            inspected = inspect(process.pid) if inspect else None
        finally:
            stop(process, 20)
    return {"window_s": (mapped_ns - started_ns) / 1e9, "frame_s": frame_s,
            "pss_mib": pss / 1024, "rss_mib": rss / 1024, "inspected": inspected}


def fresh_env(home):
    env = {k: v for k, v in os.environ.items() if not k.startswith(("XDG_", "DBUS_", "QT_"))}
    env.update(HOME=home, XDG_CONFIG_HOME=f"{home}/.config", XDG_DATA_HOME=f"{home}/.local/share",
               XDG_CACHE_HOME=f"{home}/.cache", XDG_RUNTIME_DIR=f"{home}/runtime", TMPDIR=f"{home}/tmp",
               QT_QPA_PLATFORM="xcb")
    for folder in ("runtime", "tmp"):
        os.makedirs(f"{home}/{folder}", mode=0o700, exist_ok=True)
    return env


class Side:
    """One program under test: its command, environment and the starts measured so far."""

    def __init__(self, name, command, extra_env, ours):
        self.name, self.command, self.extra_env, self.ours = name, command, extra_env, ours
        self.runs = {start: [] for start in STARTS}

    def run_pair(self):
        home = tempfile.mkdtemp(prefix=f"bench-{self.name}-")
        try:
            env = dict(fresh_env(home), **self.extra_env)
            control_path = None
            if self.ours:
                control_path = env["VORLANE_TEST_CONTROL"] = f"{home}/control.sock"
            for start in STARTS:
                self.runs[start].append(measure(self.command, env, control_path))
        finally:
            shutil.rmtree(home, ignore_errors=True)

    def median(self, start, key):
        values = [run[key] for run in self.runs[start] if run[key] is not None]
        return statistics.median(values) if values else None


def start_stand_in_server():
    server = subprocess.Popen([sys.executable, os.path.join(ROOT, "tests/server/run_server.py")],
                              stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
    return server, json.loads(server.stdout.readline())["url"]


def machine_line(cores):
    allowed = len(os.sched_getaffinity(0))
    load = " ".join(f"{value:.2f}" for value in os.getloadavg())
    return f"machine: nproc {os.cpu_count()}, cores allowed {allowed}, pinned {cores or 'no'}, load {load}"


def test_program(build):
    program = os.path.join(build, "tests/program/control/vorlane-desktop-test")
    if not os.access(program, os.X_OK):
        sys.exit(f"{program} is missing: build the target vorlane-desktop-test first")
    return program


def report(sides, runs):
    ours, peer = sides["ours"], sides["peer"]
    before = sides.get("before")
    print(f"{'':8} {'start':7} {'window s':>9} {'frame s':>8} {'PSS MiB':>8} {'RSS MiB':>8}")
    for side in sides.values():
        for start in STARTS:
            frame = side.median(start, "frame_s")
            print(f"{side.name:8} {start:7} {side.median(start, 'window_s'):9.3f} "
                  f"{frame if frame is not None else float('nan'):8.3f} "
                  f"{side.median(start, 'pss_mib'):8.1f} {side.median(start, 'rss_mib'):8.1f}")
    figures = (("window_s", "s", "window"), ("frame_s", "s", "frame"),
               ("pss_mib", "MiB", "pss"), ("rss_mib", "MiB", "rss"))
    for start in STARTS:
        for key, unit, label in figures:
            # The peer has no frame clock of ours: our first frame is set against its window.
            peer_key = "window_s" if key == "frame_s" else key
            value, against = ours.median(start, key), peer.median(start, peer_key)
            ratio = value / against
            figure = {"figure": f"startup_{start}_{label}", "unit": unit, "value": round(value, 3),
                      "peer": round(against, 3), "ratio": round(ratio, 3), "runs": runs}
            if before:
                earlier = before.median(start, key)
                figure.update(before=round(earlier, 3),
                              before_ratio=round(earlier / against, 3),
                              after_over_before=round(value / earlier, 3))
            if start == "second" and key in GOALS:
                figure.update(goal_ratio=GOALS[key], met=ratio <= GOALS[key])
            print(json.dumps(figure))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default=os.path.join(ROOT, "build"))
    parser.add_argument("--before", help="another build of ours measured in the same turns")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--cores", help="taskset's core list for the programs, e.g. 11-14")
    args = parser.parse_args()

    ensure_packages(["telegram-desktop"])
    pin = ["taskset", "-c", args.cores] if args.cores else []
    builds = {"ours": test_program(args.build)}
    if args.before:
        builds["before"] = test_program(args.before)

    print(machine_line(args.cores))
    server, url = start_stand_in_server()
    try:
        ours_env = {"VORLANE_SERVER": url, "LIBGL_ALWAYS_SOFTWARE": "1"}
        sides = {name: Side(name, [*pin, program, KEY, "master"], ours_env, True)
                 for name, program in builds.items()}
        sides["peer"] = Side("peer", [*pin, "telegram-desktop"], {}, False)
        order = list(sides.values())
        for run in range(args.runs):
            # Each side goes first in turn.
            shift = run % len(order)
            for side in order[shift:] + order[:shift]:
                side.run_pair()
    finally:
        server.stdin.close()
        server.wait(20)
    report(sides, args.runs)
    print(machine_line(args.cores))


if __name__ == "__main__":
    main()
