#!/usr/bin/python3
"""Start-up time and memory of the desktop program beside a peer desktop messenger.

For each program, under a fresh Xvfb with an empty home: the time from starting it to its
first visible (mapped) top-level window, and its resident memory 10 s later (the process and
its children), for a first start on the empty home and a second start on the home the first
one left. Each figure is the median of --runs runs. The peer is Debian's telegram-desktop,
installed here when missing; it is only started and measured, never used.

    /usr/bin/python3 bench/app/startup_bench.py [--build build] [--runs 3]
"""
import argparse
import json
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SETTLE_S = 10
WINDOW_TIMEOUT_S = 60
POLL_S = 0.01


def ensure_packages(packages):
    missing = [p for p in packages
               if subprocess.run(["dpkg-query", "-W", "-f=${Status}", p],
                                 capture_output=True, text=True).stdout != "install ok installed"]
    if missing:
        subprocess.run(["apt-get", "update", "-qq"], check=True)
        subprocess.run(["apt-get", "install", "-y", "-qq", *missing], check=True,
                       env=dict(os.environ, DEBIAN_FRONTEND="noninteractive"))


class Xvfb:
    def __enter__(self):
        read_fd, write_fd = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "1600x1000x24", "-nolisten", "tcp"],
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


def measure(command, env):
    """Seconds to the first visible window and resident KiB SETTLE_S later."""
    with Xvfb() as xvfb:
        env = dict(env, DISPLAY=xvfb.display)
        started = time.monotonic()
        process = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL, stdin=subprocess.DEVNULL)
        try:
            window_s = wait_for_window(process.pid, env, started)
            time.sleep(SETTLE_S)
            rss = tree_rss_kib(process.pid)
        finally:
            process.send_signal(signal.SIGTERM)
            try:
                process.wait(20)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()
    return window_s, rss


def fresh_env(home):
    env = {k: v for k, v in os.environ.items() if not k.startswith(("XDG_", "DBUS_", "QT_"))}
    env.update(HOME=home, XDG_CONFIG_HOME=f"{home}/.config", XDG_DATA_HOME=f"{home}/.local/share",
               XDG_CACHE_HOME=f"{home}/.cache", XDG_RUNTIME_DIR=f"{home}/runtime", TMPDIR=f"{home}/tmp",
               QT_QPA_PLATFORM="xcb")
    for folder in ("runtime", "tmp"):
        os.makedirs(f"{home}/{folder}", mode=0o700, exist_ok=True)
    return env


def bench(name, command, extra_env, runs):
    first, second = [], []
    for _ in range(runs):
        home = tempfile.mkdtemp(prefix=f"bench-{name}-")
        try:
            env = dict(fresh_env(home), **extra_env)
            first.append(measure(command, env))
            second.append(measure(command, env))
        finally:
            shutil.rmtree(home, ignore_errors=True)
    median = lambda values, i: statistics.median(v[i] for v in values)
    return {"first": {"window_s": median(first, 0), "rss_mib": median(first, 1) / 1024},
            "second": {"window_s": median(second, 0), "rss_mib": median(second, 1) / 1024}}


def start_stand_in_server():
    server = subprocess.Popen([sys.executable, os.path.join(ROOT, "tests/server/run_server.py")],
                              stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
    return server, json.loads(server.stdout.readline())["url"]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default=os.path.join(ROOT, "build"))
    parser.add_argument("--runs", type=int, default=3)
    args = parser.parse_args()

    ensure_packages(["xvfb", "xdotool", "telegram-desktop"])
    program = os.path.join(args.build, "program/vorlane-desktop")
    if not os.access(program, os.X_OK):
        sys.exit(f"{program} is missing: build the target vorlane-desktop first")

    server, url = start_stand_in_server()
    try:
        ours = bench("vorlane", [program], {"VORLANE_SERVER": url}, args.runs)
    finally:
        server.stdin.close()
        server.wait(20)
    peer = bench("peer", ["telegram-desktop"], {}, args.runs)

    print(f"{'':8} {'start':7} {'window s':>9} {'RSS MiB':>8}")
    for name, figures in (("ours", ours), ("peer", peer)):
        for start in ("first", "second"):
            print(f"{name:8} {start:7} {figures[start]['window_s']:9.3f} {figures[start]['rss_mib']:8.1f}")
    for start in ("first", "second"):
        print(f"ratio {start}: time {ours[start]['window_s'] / peer[start]['window_s']:.2f}, "
              f"memory {ours[start]['rss_mib'] / peer[start]['rss_mib']:.2f}")
    print("targets for the second start: time at most 0.25, memory at most 0.50")


if __name__ == "__main__":
    main()
