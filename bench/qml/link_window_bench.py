#!/usr/bin/python3
"""The window of the test build of the program while a desktop is linked to a main device and
its main window replaces the linking page, under Xvfb at 1280x800 with Mesa llvmpipe (xcb).
The stand-in server runs behind nginx with nchan (tests/support/event_servers.py), so that the
linking's pushes arrive as they do in the program; a main device (the test build with "master",
offscreen) logs in and its key files make the snapshot (tests/support/make_snapshot.py: its keys
and a database of --messages messages written by tests/support/main_device_db.py, or its keys
alone with --keys-only), which the bench hands to the desktop through the stand-in server as a
main device does: the sync's state "mobile_uploading", then the snapshot. The linking page's
spinner animates from the window's thread until the device is linked, so a stall of that thread
leaves a gap between frames.

Three figures: the render loop's QSG_RENDER_TIMING lines in the desktop's log (the time between
frames); the answer time of a control command sent every PING_MS meanwhile (the window's thread
serves the control socket, so a stall holds the answer even where nothing is drawn); and the
frame gaps in which such an answer waited HELD_MS or more (a still main window draws nothing, so
a long gap with prompt answers is not a frozen window), which with the answers the goal judges.
In two periods: the linking, from the snapshot's hand-over to the status Completed (the log's
"setStatus Completed" line), and the switch, from there until SETTLE_S later, in which the main
window replaces the linking page and which the goal judges. Prints median, 99th percentile,
longest and the count over 100 ms of each as one JSON line per run with the goal.

    /usr/bin/python3 bench/qml/link_window_bench.py [--build build] [--messages 0] [--keys-only] [--unlink] [--runs 1] [--cores 11-14] [--logs FOLDER] [--shot PNG]
"""
import argparse
import base64
import datetime
import glob
import hashlib
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import urllib.request

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_data_root  # noqa: E402
import open_chat_bench  # noqa: E402
import scroll_bench  # noqa: E402
from make_data_root import startup_bench  # noqa: E402

sys.path.insert(0, os.path.join(startup_bench.ROOT, "tests/support"))
import main_device_db  # noqa: E402

MAIN_KEY, DESKTOP_KEY = "LinkBenchMain", "LinkBenchDesktop"
PASSWORD = "main device password"
GOAL_GAP_MS = 100
SETTLE_S = 4
PING_MS = 10
HELD_MS = 50
STEP_TIMEOUT_S = 120
# SyncManager's statuses (api/SyncStatus.h).
READY, UPLOADING, ERROR, COMPLETED = 2, 3, 8, 10
STAMP = re.compile(r"^(\d\d\.\d\d\.\d{4} \d\d:\d\d:\d\d\.\d{3}) ")


def wait_for(what, probe, timeout_s=STEP_TIMEOUT_S):
    started = time.monotonic()
    while time.monotonic() - started < timeout_s:
        answer = probe()
        if answer:
            return answer
        time.sleep(0.05)
    raise RuntimeError(f"no {what} within {timeout_s} s")


def server_call(server_url, method, path, body=None):
    """One call of the stand-in server's control interface."""
    data = json.dumps(body).encode() if body is not None else None
    request = urllib.request.Request(server_url + "/__control" + path, data=data, method=method,
                                     headers={"Content-Type": "application/json"})
    with urllib.request.urlopen(request, timeout=60) as answer:
        return json.loads(answer.read() or b"{}")


def build_constants(build):
    """The data block IV and the certificate key the build was configured with."""
    found = {}
    with open(os.path.join(build, "CMakeCache.txt")) as cache:
        for line in cache:
            name, _, value = line.strip().partition("=")
            name = name.split(":")[0]
            if name in ("VORLANE_DATA_BLOCK_IV", "VORLANE_SYNC_CERTIFICATE_KEY"):
                found[name] = value
    return found["VORLANE_DATA_BLOCK_IV"], found["VORLANE_SYNC_CERTIFICATE_KEY"]


def log_ms(line):
    match = STAMP.match(line)
    if not match:
        return None
    stamp = datetime.datetime.strptime(match.group(1), "%d.%m.%Y %H:%M:%S.%f")
    return time.mktime(stamp.timetuple()) * 1000 + stamp.microsecond / 1000


def logged_ms(folder, text):
    for path in sorted(glob.glob(os.path.join(folder, "vorlane.log*"))):
        with open(path, errors="replace") as log:
            for line in log:
                if text in line:
                    return log_ms(line)
    return None


def frame_intervals(folder, first_ms, last_ms):
    """(end ms, interval ms) of the frames that ended between first_ms and last_ms: the first
    frame after a stall counts its gap from the frame before it, drawn while the spinner still
    turned."""
    found = []
    # The software scene graph's threaded loop times nothing itself: the gap between the starts
    # of two frames is read from its render thread's lines.
    started_ms = None
    for path in sorted(glob.glob(os.path.join(folder, "vorlane.log*"))):
        with open(path, errors="replace") as log:
            for line in log:
                match = scroll_bench.LINE.match(line)
                if match and match.group(3) is not None:
                    at_ms, interval = log_ms(line), int(match.group(3))
                elif match and match.group(5) is not None:
                    at_ms, interval = log_ms(line), int(match.group(5))
                else:
                    thread = scroll_bench.THREAD_LINE.match(line)
                    if not thread or thread.group(2) != "started":
                        continue
                    at_ms = log_ms(line)
                    previous_ms, started_ms = started_ms, at_ms
                    if previous_ms is None:
                        continue
                    interval = round(at_ms - previous_ms)
                if first_ms <= at_ms <= last_ms:
                    found.append((at_ms, interval))
    return found


class Pinger(threading.Thread):
    """Sends a control command every PING_MS and keeps (wall-clock ms sent, answer ms)."""

    def __init__(self, path):
        super().__init__(daemon=True)
        self.path, self.answers, self.running = path, [], True

    def run(self):
        while self.running:
            sent = time.time() * 1000
            startup_bench.control(self.path, {"cmd": "firstFrame"}, timeout_s=30)
            self.answers.append((sent, time.time() * 1000 - sent))
            time.sleep(PING_MS / 1000)

    def between(self, first_ms, last_ms):
        """The answer times of the commands answered between first_ms and last_ms."""
        return [round(ms) for sent, ms in self.answers if first_ms <= sent + ms <= last_ms]

    def held_gaps(self, frames):
        """The frame gaps in which the window's thread was held: a command waited HELD_MS or
        more within the gap. Where nothing moves the window draws nothing, and a gap with prompt
        answers throughout is a still window, not a frozen one."""
        held = []
        for end, interval in frames:
            waits = [ms for sent, ms in self.answers if sent < end and sent + ms > end - interval]
            if waits and max(waits) >= HELD_MS:
                held.append(interval)
        return held


def figures(values):
    if not values:
        return {"count": 0}
    return {"median": scroll_bench.percentile(values, 0.5),
            "p99": scroll_bench.percentile(values, 0.99), "longest": max(values),
            "over_100": sum(v > GOAL_GAP_MS for v in values), "count": len(values)}


def main_device(program, pin, work, urls):
    """Starts the main device, waits for its login: (process, its account folder, identity)."""
    home = os.path.join(work, "main")
    os.makedirs(home)
    env = dict(make_data_root.program_env(home, urls["url"]), QT_QPA_PLATFORM="offscreen")
    process = subprocess.Popen([*pin, program, MAIN_KEY, "master"], env=env,
                               stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    path = env["VORLANE_TEST_CONTROL"]
    wait_for("login of the main device", lambda: (startup_bench.control(
        path, {"cmd": "state"}) or {}).get("loggedIn"))
    identity = startup_bench.control(path, {"cmd": "sync"})["identity"]
    root = os.path.join(home, ".config/Vorlane", MAIN_KEY)
    folders = [f for f in os.listdir(root) if f.startswith("1") and os.path.isdir(os.path.join(root, f))]
    return process, os.path.join(root, folders[0]), identity


def make_snapshot(args, work, account, sync_pass):
    iv, cert_key = build_constants(args.build)
    out = os.path.join(work, "snapshot.zip")
    key = os.path.join(account, "user.key")
    command = ["/usr/bin/python3", os.path.join(startup_bench.ROOT, "tests/support/make_snapshot.py"),
               "--out", out, "--iv", iv, "--cert-key", cert_key, "--private-key", key,
               "--certificate", os.path.join(account, "user.crt"), "--password=" + PASSWORD,
               "--general-password=" + PASSWORD, "--archive=aes", "--archive-password=" + sync_pass]
    if args.keys_only:
        command.append("--keys-only")
    elif args.messages:
        from cryptography.hazmat.primitives import serialization
        with open(key, "rb") as f:
            public = serialization.load_der_private_key(f.read(), password=None).public_key()
        raw = hashlib.sha256(public.public_bytes(
            serialization.Encoding.DER, serialization.PublicFormat.SubjectPublicKeyInfo)).digest()
        database = os.path.join(work, "main.sqlite")
        main_device_db.build(database, max(50, args.messages // 100), args.messages,
                             args.messages // 20, 7, set(), False, raw)
        command += ["--database", database]
    subprocess.run(command, check=True, stdout=subprocess.DEVNULL)
    return out


def one_run(args, program, pin):
    work = tempfile.mkdtemp(prefix="bench-link-window-")
    servers = subprocess.Popen(["/usr/bin/python3",
                                os.path.join(startup_bench.ROOT, "tests/support/event_servers.py"),
                                os.path.join(work, "servers")],
                               stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
    main = None
    try:
        urls = json.loads(servers.stdout.readline())
        if "error" in urls:
            raise RuntimeError(f"the servers: {urls['error']}")
        main, account, identity = main_device(program, pin, work, urls)
        home = os.path.join(work, "desktop")
        os.makedirs(home)
        logs = os.path.join(home, ".config/Vorlane", DESKTOP_KEY, "logs")
        with startup_bench.Xvfb(open_chat_bench.SCREEN) as xvfb:
            env = dict(make_data_root.program_env(home, urls["url"]), DISPLAY=xvfb.display,
                       QSG_RENDER_TIMING="1", QT_LOGGING_RULES=(
                           scroll_bench.LOG_RULES + "\nsyncmanager.debug=true"))
            path = env["VORLANE_TEST_CONTROL"]
            deadline_ns = time.monotonic_ns() + startup_bench.WINDOW_TIMEOUT_S * 10**9
            desktop = subprocess.Popen([*pin, program, DESKTOP_KEY], env=env,
                                       stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                       stderr=subprocess.DEVNULL)
            pinger = Pinger(path)
            try:
                startup_bench.wait_for_first_frame(desktop, path, deadline_ns)
                width, height = (int(v) for v in open_chat_bench.SCREEN.split("x")[:2])
                open_chat_bench.check(startup_bench.control(path, {
                    "cmd": "geometry", "x": 0, "y": 0, "width": width, "height": height}),
                    "geometry")
                sync = wait_for("link on the linking page", lambda: (
                    lambda s: s if s and s.get("status") == READY and s.get("syncLink") else None)(
                    startup_bench.control(path, {"cmd": "sync"})))
                sync_id = sync["syncId"]
                snapshot = make_snapshot(args, work, account, sync["syncPass"])
                server_call(urls["server_url"], "POST", f"/syncs/{sync_id}/state",
                            {"state": "mobile_uploading"})
                wait_for("upload state", lambda: UPLOADING in (startup_bench.control(
                    path, {"cmd": "sync"}) or {}).get("passed", []))
                with open(snapshot, "rb") as f:
                    data = base64.b64encode(f.read()).decode()
                pinger.start()
                first_ms = time.time() * 1000
                server_call(urls["server_url"], "POST", f"/syncs/{sync_id}/snapshot",
                            {"data": data, "main": identity})
                status = wait_for("end of the linking", lambda: (lambda s: s if s in (
                    ERROR, COMPLETED) else None)((startup_bench.control(
                        path, {"cmd": "sync"}, timeout_s=30) or {}).get("status")))
                time.sleep(SETTLE_S)
                last_ms = time.time() * 1000
                pinger.running = False
                pinger.join()
                if args.shot:
                    startup_bench.control(path, {"cmd": "grab", "path": os.path.abspath(args.shot)})
                unlink_ms = None
                if args.unlink and status == COMPLETED:
                    unlinker = Pinger(path)
                    unlinker.start()
                    unlink_ms = time.time() * 1000
                    server_call(urls["server_url"], "POST", "/push",
                                {"to": identity, "event": {"why": "syncRemoved"}})
                    wait_for("new link after the unlinking", lambda: (lambda s: s and s.get(
                        "status") == READY and s.get("syncLink") and s.get("identity") != identity)(
                        startup_bench.control(path, {"cmd": "sync"}, timeout_s=30)))
                    time.sleep(SETTLE_S)
                    unlinked_ms = time.time() * 1000
                    unlinker.running = False
                    unlinker.join()
            finally:
                startup_bench.stop(desktop, 60)
        if status != COMPLETED:
            return {"figure": "link_window", "error": f"the linking ended with status {status}"}
        completed_ms = logged_ms(logs, "setStatus Completed")
        if completed_ms is None:
            return {"figure": "link_window", "error": "no Completed line in the log"}
        end_ms = min(last_ms, completed_ms + SETTLE_S * 1000)
        switch = frame_intervals(logs, completed_ms, end_ms)
        unlinking = {}
        if unlink_ms is not None:
            frames = frame_intervals(logs, unlink_ms, unlinked_ms)
            unlinking = {"unlink_frames": figures([v for _, v in frames]),
                         "unlink_held_gaps": figures(unlinker.held_gaps(frames)),
                         "unlink_answers": figures(unlinker.between(unlink_ms, unlinked_ms))}
        if args.logs:
            shutil.copytree(logs, os.path.join(args.logs, f"run-{time.strftime('%H%M%S')}"))
        return {"figure": "link_window", "unit": "ms", "messages": args.messages,
                "keys_only": args.keys_only, "link_s": round((completed_ms - first_ms) / 1000, 2),
                "switch_frames": figures([v for _, v in switch]),
                "switch_held_gaps": figures(pinger.held_gaps(switch)),
                "switch_answers": figures(pinger.between(completed_ms, end_ms)),
                "link_frames": figures([v for _, v in frame_intervals(logs, first_ms, completed_ms)]),
                "link_answers": figures(pinger.between(first_ms, completed_ms)),
                **unlinking, "goal_gap_ms": GOAL_GAP_MS}
    finally:
        if main:
            startup_bench.stop(main, 60)
        servers.stdin.close()
        servers.wait(30)
        shutil.rmtree(work, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default=os.path.join(startup_bench.ROOT, "build"))
    parser.add_argument("--messages", type=int, default=0)
    parser.add_argument("--keys-only", action="store_true")
    parser.add_argument("--runs", type=int, default=1)
    parser.add_argument("--cores")
    parser.add_argument("--logs")
    parser.add_argument("--unlink", action="store_true",
                        help="then the main device removes the link: the linking page comes back")
    parser.add_argument("--shot", help="a PNG of the window once the switch has settled")
    args = parser.parse_args()
    program = make_data_root.program_path(args.build)
    pin = ["taskset", "-c", args.cores] if args.cores else []
    print(startup_bench.machine_line(args.cores))
    for _ in range(args.runs):
        result = one_run(args, program, pin)
        result["met"] = (result.get("switch_held_gaps", {}).get("longest", 0) <= GOAL_GAP_MS
                         and result.get("switch_answers", {}).get("longest", 10**9) <= GOAL_GAP_MS)
        print(json.dumps(result), flush=True)
    print(startup_bench.machine_line(args.cores))


if __name__ == "__main__":
    main()
