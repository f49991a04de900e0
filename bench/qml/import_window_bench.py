#!/usr/bin/python3
"""The window of the test build of the program while it imports a main device's database of
--messages messages (written by tests/support/main_device_db.py), under Xvfb at 1280x800 with Mesa
llvmpipe (xcb): a desktop being linked, on a fresh data root against the stand-in server, shows
its linking page; the test build's "importDatabase" command starts the import as the linking does
once the snapshot is verified, and the page's spinner animates from the window's thread until the
device is linked, so that every stall of that thread leaves a gap between frames. Frame times are
the render loop's QSG_RENDER_TIMING lines in the program's log, in two periods: the import, from
the command to the linking page's "sync completed" line (status Finished, the completion on the
window's thread included), which the goal judges; and from there until SETTLE_S after the status
was seen to leave Importing, in which the linking page gives way to the main window, reported
beside it. The page's spinner turns on the render thread, which goes on drawing while the
window's thread is held, so a control command is also sent every few milliseconds during the
import and its answer times are reported: the window's thread serves them. Prints the time
between frames of each period (median, 95th and 99th percentile, longest, the count over 100 ms),
the answer times during the import and the import's time as one JSON line with its goal (no frame
gap and no answer over 100 ms).

    /usr/bin/python3 bench/qml/import_window_bench.py [--build build] [--messages 100000] [--cores 11-14]
"""
import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_data_root  # noqa: E402
import open_chat_bench  # noqa: E402
import link_window_bench  # noqa: E402
import scroll_bench  # noqa: E402
from make_data_root import startup_bench  # noqa: E402

KEY = "ImportBench"
GOAL_GAP_MS = 100
SETTLE_S = 2
LOGIN_TIMEOUT_S = 120
IMPORT_TIMEOUT_S = 600
# SyncManager's statuses (api/SyncStatus.h).
READY, IMPORTING, ERROR = 2, 7, 8
FIXTURE_BUILDER = os.path.join(startup_bench.ROOT, "tests/support/main_device_db.py")


def sync_status(path):
    return (startup_bench.control(path, {"cmd": "sync"}, timeout_s=30) or {}).get("status")


def frame_gaps(folder, first_ms, last_ms):
    """The times between frames that began at first_ms or later and ended by last_ms: the page
    before the import draws only once a second, and the first gap would hold that idle time."""
    return [interval for end_ms, interval in link_window_bench.frame_intervals(folder, first_ms, last_ms)
            if end_ms - interval >= first_ms]


def gaps(intervals):
    if not intervals:
        return {"frames": 0}
    return {"median": scroll_bench.percentile(intervals, 0.5),
            "p95": scroll_bench.percentile(intervals, 0.95),
            "p99": scroll_bench.percentile(intervals, 0.99), "longest": max(intervals),
            "over_100": sum(v > GOAL_GAP_MS for v in intervals), "frames": len(intervals)}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default=os.path.join(startup_bench.ROOT, "build"))
    parser.add_argument("--messages", type=int, default=100000)
    parser.add_argument("--cores")
    args = parser.parse_args()
    program = make_data_root.program_path(args.build)
    pin = ["taskset", "-c", args.cores] if args.cores else []

    print(startup_bench.machine_line(args.cores))
    work = tempfile.mkdtemp(prefix="bench-import-window-")
    home = os.path.join(work, "home")
    os.makedirs(home)
    fixture = os.path.join(work, "main.sqlite")
    subprocess.run(["/usr/bin/python3", FIXTURE_BUILDER, "--out", fixture, "--messages",
                    str(args.messages), "--attachments", str(args.messages // 20), "--contacts",
                    "1000"], check=True, stdout=subprocess.DEVNULL)
    logs = os.path.join(home, ".config/Vorlane", KEY, "logs")
    server, url = startup_bench.start_stand_in_server()
    try:
        with startup_bench.Xvfb(open_chat_bench.SCREEN) as xvfb:
            # The rule as well as the variable: the import sets filter rules of its own, which
            # reset a category enabled by the variable alone.
            env = dict(make_data_root.program_env(home, url), DISPLAY=xvfb.display,
                       QSG_RENDER_TIMING="1",
                       QT_LOGGING_RULES=scroll_bench.LOG_RULES)
            path = env["VORLANE_TEST_CONTROL"]
            check = open_chat_bench.check
            deadline_ns = time.monotonic_ns() + startup_bench.WINDOW_TIMEOUT_S * 10**9
            process = subprocess.Popen([*pin, program, KEY], env=env, stdin=subprocess.DEVNULL,
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            try:
                startup_bench.wait_for_first_frame(process, path, deadline_ns)
                width, height = (int(v) for v in open_chat_bench.SCREEN.split("x")[:2])
                check(startup_bench.control(path, {"cmd": "geometry", "x": 0, "y": 0,
                                                   "width": width, "height": height}), "geometry")
                link_window_bench.wait_for("linking page", lambda: sync_status(path) == READY,
                                           LOGIN_TIMEOUT_S)
                time.sleep(SETTLE_S)
                pinger = link_window_bench.Pinger(path)
                pinger.start()
                first_ms = time.time() * 1000
                check(startup_bench.control(path, {"cmd": "importDatabase", "path": fixture}),
                      "the import")
                # The command sets Importing before it answers; the end is the first other status
                # seen (Finished and Completed can pass between two polls).
                status = link_window_bench.wait_for("end of the import", lambda: (
                    lambda status: status if status not in (None, IMPORTING) else None)(
                    sync_status(path)), IMPORT_TIMEOUT_S)
                last_ms = time.time() * 1000
                pinger.running = False
                pinger.join()
                time.sleep(SETTLE_S)
            finally:
                startup_bench.stop(process, 60)
        if status == ERROR:
            print(json.dumps({"figure": "import_window", "error": "the import failed"}))
            return
        end_ms = link_window_bench.logged_ms(logs, "! sync completed !") or last_ms
        intervals = frame_gaps(logs, first_ms, end_ms)
        _, after = scroll_bench.frame_lines(logs, end_ms, last_ms + SETTLE_S * 1000)
        if not intervals:
            print(json.dumps({"figure": "import_window", "error": "no render loop lines"}))
            return
        answers = pinger.between(first_ms, end_ms)
        print(json.dumps({"figure": "import_window", "unit": "ms", "messages": args.messages,
                          "import_s": round((end_ms - first_ms) / 1000, 2), "end_status": status,
                          "interval": gaps(intervals), "answers": link_window_bench.figures(answers),
                          "after_import": gaps(after), "goal_gap_ms": GOAL_GAP_MS,
                          "met": max(intervals + answers) <= GOAL_GAP_MS}))
    finally:
        server.stdin.close()
        server.wait(20)
        shutil.rmtree(work, ignore_errors=True)
    print(startup_bench.machine_line(args.cores))


if __name__ == "__main__":
    main()
