#!/usr/bin/python3
"""Frame times while scrolling long lists in the test build of the program, under Xvfb at
1280x800 with Mesa llvmpipe (xcb), on a copy of a data root made by make_data_root.py: the chat
list from its top down and the long chat's messages from the newest up, each by --notches wheel
notches at --rate a second (the test build's "wheel" command). Frame times are the scene graph's
own: the render loop's QSG_RENDER_TIMING lines in the program's log ("frame rendered in N ms",
whole milliseconds, and the time between frames), from the first wheel event to the last frame.
Prints median, 95th and 99th percentile and the count over 16.7 ms per list as JSON lines.

    /usr/bin/python3 bench/qml/scroll_bench.py DATA_ROOT [--build build] [--notches 600] [--rate 60] [--cores 8-11]
"""
import argparse
import datetime
import glob
import json
import os
import re
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_data_root  # noqa: E402
import open_chat_bench  # noqa: E402
from make_data_root import startup_bench  # noqa: E402

GOAL_MS = 16.7
SETTLE_S = 1
LINE = re.compile(r"^(\d\d\.\d\d\.\d{4} \d\d:\d\d:\d\d\.\d{3}) .*\[qt\.scenegraph\.time\.renderloop\]"
                  r".*syncAndRender: (?:frame rendered in (\d+)ms|start, elapsed since last call: (\d+) ms)")


def percentile(values, share):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(share * len(ordered)))]


def frame_lines(folder, first_ms, last_ms):
    """(rendered ms, interval ms) lists of the render loop's lines between the two times."""
    rendered, intervals = [], []
    for path in sorted(glob.glob(os.path.join(folder, "vorlane.log*"))):
        with open(path, errors="replace") as log:
            for line in log:
                match = LINE.match(line)
                if not match:
                    continue
                stamp = datetime.datetime.strptime(match.group(1), "%d.%m.%Y %H:%M:%S.%f")
                at_ms = time.mktime(stamp.timetuple()) * 1000 + stamp.microsecond / 1000
                if not first_ms <= at_ms <= last_ms:
                    continue
                if match.group(2) is not None:
                    rendered.append(int(match.group(2)))
                else:
                    intervals.append(int(match.group(3)))
    return rendered, intervals


def figures(values):
    return {"median": percentile(values, 0.5), "p95": percentile(values, 0.95),
            "p99": percentile(values, 0.99), "over_16_7": sum(v > GOAL_MS for v in values),
            "frames": len(values)}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("data_root")
    parser.add_argument("--build", default=os.path.join(startup_bench.ROOT, "build"))
    parser.add_argument("--notches", type=int, default=600)
    parser.add_argument("--rate", type=int, default=60)
    parser.add_argument("--cores")
    args = parser.parse_args()
    program = make_data_root.program_path(args.build)
    pin = ["taskset", "-c", args.cores] if args.cores else []

    print(startup_bench.machine_line(args.cores))
    work, home = make_data_root.working_copy(args.data_root, "bench-scroll-")
    logs = os.path.join(home, ".config/Vorlane", make_data_root.KEY, "logs")
    server, url = startup_bench.start_stand_in_server()
    results = []
    try:
        with startup_bench.Xvfb(open_chat_bench.SCREEN) as xvfb:
            env = dict(make_data_root.program_env(home, url), DISPLAY=xvfb.display,
                       QSG_RENDER_TIMING="1")
            path = env["VORLANE_TEST_CONTROL"]
            check = open_chat_bench.check
            started_ns = time.monotonic_ns()
            process = subprocess.Popen([*pin, program, make_data_root.KEY, "master"], env=env,
                                       stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                       stderr=subprocess.DEVNULL)
            try:
                startup_bench.wait_for_first_frame(process, env, started_ns)
                width, height = (int(v) for v in open_chat_bench.SCREEN.split("x")[:2])
                check(startup_bench.control(path, {"cmd": "geometry", "x": 0, "y": 0,
                                                   "width": width, "height": height}), "geometry")
                check(startup_bench.control(
                    path, {"cmd": "waitFor", "objectName": "chatName", "property": "text",
                           "value": "Favorites", "timeoutMs": open_chat_bench.LIST_TIMEOUT_MS},
                    timeout_s=open_chat_bench.LIST_TIMEOUT_MS / 1000 + 5), "the chat list")
                avatar = check(startup_bench.control(path, {"cmd": "item", "objectName": "chatAvatar"}),
                               "the first row's avatar")
                pitch = int(avatar["height"]) + open_chat_bench.ROW_SPACING
                x = int(avatar["x"] + avatar["width"] + 40)
                check(startup_bench.control(path, {"cmd": "click", "x": x,
                                                   "y": int(avatar["y"] + avatar["height"] / 2) + pitch}),
                      "the long chat")
                check(startup_bench.control(
                    path, {"cmd": "waitFor", "objectName": "chatMessagesArea", "property": "rangeLoaded",
                           "value": True, "timeoutMs": 10000}, timeout_s=15), "the long chat's page")
                area = check(startup_bench.control(path, {"cmd": "item", "objectName": "chatMessagesArea"}),
                             "the message list")
                chats = check(startup_bench.control(path, {"cmd": "item", "objectName": "chatList"}),
                              "the chat list")
                lists = (("chat_list", chats, -120, "atYEnd"),
                         ("message_list", area, 120, "atYBeginning"))
                interval_ms = max(1, round(1000 / args.rate))
                for name, item, delta, end in lists:
                    time.sleep(SETTLE_S)
                    sent = check(startup_bench.control(
                        path, {"cmd": "wheel", "x": item["x"] + item["width"] / 2,
                               "y": item["y"] + item["height"] / 2, "delta": delta,
                               "count": args.notches, "intervalMs": interval_ms},
                        timeout_s=args.notches * interval_ms / 1000 + 30), "the wheel")
                    time.sleep(SETTLE_S)
                    reached = startup_bench.control(
                        path, {"cmd": "waitFor", "objectName": item_name(name), "property": end,
                               "value": True, "timeoutMs": 1})
                    results.append((name, int(sent["firstMs"]), int(sent["lastMs"]),
                                    bool(reached and reached.get("ok"))))
            finally:
                startup_bench.stop(process, 30)
        for name, first_ms, last_ms, reached in results:
            rendered, intervals = frame_lines(logs, first_ms, last_ms + SETTLE_S * 1000)
            if not rendered:
                print(json.dumps({"figure": f"scroll_{name}", "error": "no render loop lines"}))
                continue
            # A list that did not move renders a handful of frames: no figure of its scrolling.
            scrolled = len(rendered) >= args.notches // 4
            print(json.dumps({"figure": f"scroll_{name}", "unit": "ms", "notches": args.notches,
                              "rate": args.rate, "reached_end": reached,
                              "rendered": figures(rendered), "interval": figures(intervals),
                              "goal_p99_ms": GOAL_MS, "scrolled": scrolled,
                              "met": scrolled and figures(rendered)["p99"] < GOAL_MS}))
    finally:
        server.stdin.close()
        server.wait(20)
        shutil.rmtree(work, ignore_errors=True)
    print(startup_bench.machine_line(args.cores))


def item_name(name):
    return "chatList" if name == "chat_list" else "chatMessagesArea"


if __name__ == "__main__":
    main()
