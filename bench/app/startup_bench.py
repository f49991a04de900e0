#!/usr/bin/python3
"""Start-up time and memory of the desktop program beside a peer desktop messenger.

For each program, under a fresh Xvfb with an empty home: the time from starting it to its
first window, and its resident memory 10 s later (the process and its children), for a first
start on the empty home and a second start on the data root the first one left. Ours is the
test build of the program with the full interface over an account on the stand-in server; its
time runs to the main window's first swapped frame, as the program's own clock tells over the
control socket. The peer's runs to its first visible (mapped) top-level window. Each figure is
the median of --runs runs; --cores pins the programs with taskset. The peer is Debian's
telegram-desktop, installed here when missing; it is only started and measured, never used.
Prints a table and one JSON line per figure, with its goal where it has one.

    /usr/bin/python3 bench/app/startup_bench.py [--build build] [--runs 5] [--cores 4-7]
"""
import argparse
import json
import os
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
# The figures of the program before the interface existed (second start, quiet machine).
BEFORE = {"window_s": 0.187, "rss_mib": 142}
GOALS = {"window_s": 0.25, "rss_mib": 0.5}


def ensure_packages(packages):
    missing = [p for p in packages
               if subprocess.run(["dpkg-query", "-W", "-f=${Status}", p],
                                 capture_output=True, text=True).stdout != "install ok installed"]
    if missing:
        subprocess.run(["apt-get", "update", "-qq"], check=True)
        subprocess.run(["apt-get", "install", "-y", "-qq", *missing], check=True,
                       env=dict(os.environ, DEBIAN_FRONTEND="noninteractive"))


class Xvfb:
    def __init__(self, screen="1600x1000x24"):
        self.screen = screen

    def __enter__(self):
        read_fd, write_fd = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", self.screen, "-nolisten", "tcp"],
            pass_fds=[write_fd], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_fd)
        with os.fdopen(read_fd) as pipe:
            self.display = ":" + pipe.readline().strip()
        return self

    def __exit__(self, *args):
        self.process.terminate()
        self.process.wait(10)


def tree_rss_kib(pid):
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
    total, pending = 0, [pid]
    while pending:
        current = pending.pop()
        pending.extend(children.get(current, []))
        try:
            with open(f"/proc/{current}/status") as status:
                for line in status:
                    if line.startswith("VmRSS:"):
                        total += int(line.split()[1])
        except OSError:
            pass
    return total


def wait_for_window(pid, env, started):
    """Seconds from started until a visible window of pid exists, polled every POLL_S
    (xdotool's own --sync waits half a second between looks)."""
    while time.monotonic() - started < WINDOW_TIMEOUT_S:
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid)],
                               env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        if found.returncode == 0:
            return time.monotonic() - started
        time.sleep(POLL_S)
    raise RuntimeError(f"no visible window of process {pid} within {WINDOW_TIMEOUT_S} s")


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


def wait_for_first_frame(process, env, started_ns):
    """Seconds from started_ns (CLOCK_MONOTONIC) to the main window's first swapped frame."""
    path = env["VORLANE_TEST_CONTROL"]
    while time.monotonic_ns() - started_ns < WINDOW_TIMEOUT_S * 1e9:
        if process.poll() is not None:
            raise RuntimeError(f"the program ended with {process.returncode} before its first frame")
        answer = control(path, {"cmd": "firstFrame"})
        if answer and answer.get("monotonicNs"):
            return (int(answer["monotonicNs"]) - started_ns) / 1e9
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


def measure(command, env, first_frame):
    """Seconds to the first window (its first frame where first_frame, else its mapping) and
    resident KiB SETTLE_S later."""
    with Xvfb() as xvfb:
        env = dict(env, DISPLAY=xvfb.display)
        started_ns = time.monotonic_ns()
        process = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL, stdin=subprocess.DEVNULL)
        try:
            if first_frame:
                window_s = wait_for_first_frame(process, env, started_ns)
            else:
                window_s = wait_for_window(process.pid, env, started_ns / 1e9)
            time.sleep(SETTLE_S)
            rss = tree_rss_kib(process.pid)
        finally:
            stop(process, 20)
    return window_s, rss


def fresh_env(home):
    env = {k: v for k, v in os.environ.items() if not k.startswith(("XDG_", "DBUS_", "QT_"))}
    env.update(HOME=home, XDG_CONFIG_HOME=f"{home}/.config", XDG_DATA_HOME=f"{home}/.local/share",
               XDG_CACHE_HOME=f"{home}/.cache", XDG_RUNTIME_DIR=f"{home}/runtime", TMPDIR=f"{home}/tmp",
               QT_QPA_PLATFORM="xcb")
    for folder in ("runtime", "tmp"):
        os.makedirs(f"{home}/{folder}", mode=0o700, exist_ok=True)
    return env


def bench(name, command, extra_env, runs, first_frame=False):
    first, second = [], []
    for _ in range(runs):
        home = tempfile.mkdtemp(prefix=f"bench-{name}-")
        try:
            env = dict(fresh_env(home), **extra_env)
            if first_frame:
                env["VORLANE_TEST_CONTROL"] = f"{home}/control.sock"
            first.append(measure(command, env, first_frame))
            second.append(measure(command, env, first_frame))
        finally:
            shutil.rmtree(home, ignore_errors=True)
    median = lambda values, i: statistics.median(v[i] for v in values)
    return {"first": {"window_s": median(first, 0), "rss_mib": median(first, 1) / 1024},
            "second": {"window_s": median(second, 0), "rss_mib": median(second, 1) / 1024}}


def start_stand_in_server():
    server = subprocess.Popen([sys.executable, os.path.join(ROOT, "tests/server/run_server.py")],
                              stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
    return server, json.loads(server.stdout.readline())["url"]


def machine_line(cores):
    allowed = len(os.sched_getaffinity(0))
    load = " ".join(f"{value:.2f}" for value in os.getloadavg())
    return f"machine: nproc {os.cpu_count()}, cores allowed {allowed}, pinned {cores or 'no'}, load {load}"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default=os.path.join(ROOT, "build"))
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--cores", help="taskset's core list for the programs, e.g. 4-7")
    args = parser.parse_args()

    ensure_packages(["xvfb", "xdotool", "telegram-desktop"])
    program = os.path.join(args.build, "tests/program/control/vorlane-desktop-test")
    if not os.access(program, os.X_OK):
        sys.exit(f"{program} is missing: build the target vorlane-desktop-test first")
    pin = ["taskset", "-c", args.cores] if args.cores else []

    print(machine_line(args.cores))
    server, url = start_stand_in_server()
    try:
        ours = bench("vorlane", [*pin, program, KEY, "master"],
                     {"VORLANE_SERVER": url, "LIBGL_ALWAYS_SOFTWARE": "1"}, args.runs,
                     first_frame=True)
    finally:
        server.stdin.close()
        server.wait(20)
    peer = bench("peer", [*pin, "telegram-desktop"], {}, args.runs)

    print(f"{'':8} {'start':7} {'window s':>9} {'RSS MiB':>8}")
    print(f"{'before':8} {'second':7} {BEFORE['window_s']:9.3f} {BEFORE['rss_mib']:8.1f}")
    for name, figures in (("ours", ours), ("peer", peer)):
        for start in ("first", "second"):
            print(f"{name:8} {start:7} {figures[start]['window_s']:9.3f} {figures[start]['rss_mib']:8.1f}")
    for start in ("first", "second"):
        for key, unit, label in (("window_s", "s", "frame"), ("rss_mib", "MiB", "rss")):
            ratio = ours[start][key] / peer[start][key]
            figure = {"figure": f"startup_{start}_{label}", "unit": unit,
                      "value": round(ours[start][key], 3), "peer": round(peer[start][key], 3),
                      "ratio": round(ratio, 3), "runs": args.runs}
            if start == "second":
                figure.update(before=BEFORE[key], goal_ratio=GOALS[key], met=ratio <= GOALS[key])
            print(json.dumps(figure))
    print(machine_line(args.cores))


if __name__ == "__main__":
    main()
