#!/usr/bin/python3
"""Frame times while scrolling long lists in the test build of the program, under Xvfb at
1280x800 with Mesa llvmpipe (xcb), on a copy of a data root made by make_data_root.py: the chat
list from its top down and the long chat's messages from the newest up, each by --notches wheel
notches at --rate a second (the test build's "wheel" command). Frame times are the scene graph's
own: the render loop's QSG_RENDER_TIMING lines in the program's log ("frame rendered in N ms" and
"elapsed since last call", the time between the starts of two frames, whole milliseconds; under
the software scene graph its basic loop's "Frame rendered with 'software' renderloop in N ms" and
its "frameDelta", and for its threaded loop, which times nothing, the render thread's debug
lines where each frame's drawing starts and ends, in the log's milliseconds). A list
is judged by what a person sees: the time between frames and the longest gap between two frames,
counting every gap that began while the notches were being sent (a stall of the main thread
delays the next frame but never shows in the render time, which is reported beside). Prints
median, 95th and 99th percentile, the longest gap and the count over 16.7 ms per list as JSON
lines, with the goals. --before measures another build in the same turns (each start on a fresh
copy, the sides taking turns going first) and the medians of --runs starts are printed after.
--cores pins the bench and all it starts (the program, Xvfb and the stand-in server).

    /usr/bin/python3 bench/qml/scroll_bench.py DATA_ROOT [--build build] [--before OTHER_BUILD] [--runs 3]
        [--lists chat_list,message_list] [--notches 600] [--rate 60] [--cores 11-14] [--logs FOLDER]
"""
import argparse
import datetime
import glob
import json
import os
import re
import shutil
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_data_root  # noqa: E402
import open_chat_bench  # noqa: E402
from make_data_root import startup_bench  # noqa: E402

# The goals: the 99th percentile of the time between frames, and the longest gap.
GOAL_P99_MS = {"chat_list": 20, "message_list": 25}
GOAL_GAP_MS = 100
SLOW_MS = 16.7
SETTLE_S = 1
# The threaded loop's render thread writes two lines a frame: the time since the start of the
# frame before when it starts one, the render time when it is done. The software scene graph's
# basic loop (on the GUI thread) writes one when a frame is done: its time (polish to swap), then
# the time since the end of the frame before.
LINE = re.compile(r"^(\d\d\.\d\d\.\d{4} \d\d:\d\d:\d\d\.\d{3}) .*\[qt\.scenegraph\.time\.renderloop\]"
                  r".*(?:syncAndRender: (?:frame rendered in (\d+)ms|start, elapsed since last call: (\d+) ms)"
                  r"|Frame rendered with 'software' renderloop in (\d+)ms, .*frameDelta=(\d+))")
# The software scene graph's threaded loop writes no timing lines: its render thread's debug lines
# mark where each frame's drawing starts and ends.
THREAD_LINE = re.compile(r"^(\d\d\.\d\d\.\d{4} \d\d:\d\d:\d\d\.\d{3}) .*\[qt\.scenegraph\.renderloop\]"
                         r" RT - rendering (started|done)$")
# The rules the program's log needs for them.
LOG_RULES = "qt.scenegraph.time.renderloop.debug=true\nqt.scenegraph.renderloop.debug=true"


def percentile(values, share):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(share * len(ordered)))]


def line_ms(stamp):
    parsed = datetime.datetime.strptime(stamp, "%d.%m.%Y %H:%M:%S.%f")
    return time.mktime(parsed.timetuple()) * 1000 + parsed.microsecond / 1000


def frame_lines(folder, first_ms, last_ms):
    """(rendered ms, interval ms) lists of the render loop's frames whose gap before them began
    while the wheel turned: started after first_ms, the gap begun by last_ms."""
    rendered, intervals = [], []
    # The software threaded loop's frames: the gap from one frame's end to the next one's.
    thread_rendered, thread_intervals = [], []
    started_ms = done_ms = None
    counting = False
    for path in sorted(glob.glob(os.path.join(folder, "vorlane.log*"))):
        with open(path, errors="replace") as log:
            for line in log:
                match = LINE.match(line)
                if not match:
                    thread = THREAD_LINE.match(line)
                    if not thread:
                        continue
                    at_ms = line_ms(thread.group(1))
                    if thread.group(2) == "started":
                        started_ms = at_ms
                        continue
                    if done_ms is not None and first_ms < at_ms and done_ms <= last_ms:
                        thread_intervals.append(round(min(at_ms - done_ms, at_ms - first_ms)))
                        if started_ms is not None:
                            thread_rendered.append(round(at_ms - started_ms))
                    done_ms = at_ms
                    continue
                at_ms = line_ms(match.group(1))
                if match.group(5) is not None:
                    # Logged as the frame is done, its gap from the end of the frame before.
                    gap = int(match.group(5))
                    if first_ms < at_ms and at_ms - gap <= last_ms:
                        intervals.append(min(gap, round(at_ms - first_ms)))
                        rendered.append(int(match.group(4)))
                elif match.group(3) is not None:
                    gap = int(match.group(3))
                    counting = first_ms < at_ms and at_ms - gap <= last_ms
                    if counting:
                        # The list stood still before the first notch: its first frame counts
                        # from that notch.
                        intervals.append(min(gap, round(at_ms - first_ms)))
                elif counting:
                    rendered.append(int(match.group(2)))
    if not intervals:
        return thread_rendered, thread_intervals
    return rendered, intervals


def figures(values):
    return {"median": percentile(values, 0.5), "p95": percentile(values, 0.95),
            "p99": percentile(values, 0.99), "max": max(values),
            "over_16_7": sum(v > SLOW_MS for v in values), "frames": len(values)}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("data_root")
    parser.add_argument("--build", default=os.path.join(startup_bench.ROOT, "build"))
    parser.add_argument("--before", help="another build measured in the same turns")
    parser.add_argument("--runs", type=int, default=1, help="starts of each build, taking turns")
    parser.add_argument("--lists", default="chat_list,message_list",
                        help="the lists scrolled, of chat_list and message_list")
    parser.add_argument("--notches", type=int, default=600)
    parser.add_argument("--rate", type=int, default=60)
    parser.add_argument("--cores")
    parser.add_argument("--logs", help="a folder to keep the program's logs in (of the last start)")
    args = parser.parse_args()
    sides = [("after", make_data_root.program_path(args.build))]
    if args.before:
        sides.append(("before", make_data_root.program_path(args.before)))
    names = [name for name in args.lists.split(",") if name]
    if not names or any(name not in GOAL_P99_MS for name in names):
        sys.exit(f"--lists takes {', '.join(GOAL_P99_MS)}")
    if args.cores:
        # Xvfb composes and copies every frame: it shares the program's cores, as do the
        # stand-in server and the bench itself.
        os.sched_setaffinity(0, core_set(args.cores))

    print(startup_bench.machine_line(args.cores))
    figures_by_side = {}
    for run in range(args.runs):
        # The sides take turns going first.
        for side, program in (sides if run % 2 == 0 else sides[::-1]):
            for line in scroll_once(program, names, args):
                line = dict(side=side, run=run + 1, **line)
                print(json.dumps(line), flush=True)
                if "interval" in line:
                    figures_by_side.setdefault((line["figure"], side), []).append(line)
    if args.runs > 1 or args.before:
        for (figure, side), lines in sorted(figures_by_side.items()):
            p99 = [line["interval"]["p99"] for line in lines]
            gaps = [line["interval"]["max"] for line in lines]
            print(json.dumps({"summary": figure, "side": side, "runs": len(lines),
                              "p99_median": statistics.median(p99), "p99_range": [min(p99), max(p99)],
                              "gap_median": statistics.median(gaps), "gap_range": [min(gaps), max(gaps)],
                              "met_every_run": all(line["met"] for line in lines)}))
    print(startup_bench.machine_line(args.cores))


def scroll_once(program, names, args):
    """One start of the program on a fresh copy of the data root, scrolling the named lists:
    a JSON-ready line of figures per list."""
    work, home = make_data_root.working_copy(args.data_root, "bench-scroll-")
    logs = os.path.join(home, ".config/Vorlane", make_data_root.KEY, "logs")
    server, url = startup_bench.start_stand_in_server()
    results, lines = [], []
    try:
        with startup_bench.Xvfb(open_chat_bench.SCREEN) as xvfb:
            env = dict(make_data_root.program_env(home, url), DISPLAY=xvfb.display,
                       QSG_RENDER_TIMING="1",
                       QT_LOGGING_RULES=LOG_RULES)
            path = env["VORLANE_TEST_CONTROL"]
            check = open_chat_bench.check
            process = subprocess.Popen([program, make_data_root.KEY, "master"], env=env,
                                       stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                       stderr=subprocess.DEVNULL)
            try:
                startup_bench.wait_for_first_frame(
                    process, env["VORLANE_TEST_CONTROL"],
                    time.monotonic_ns() + startup_bench.WINDOW_TIMEOUT_S * 1_000_000_000)
                width, height = (int(v) for v in open_chat_bench.SCREEN.split("x")[:2])
                check(startup_bench.control(path, {"cmd": "geometry", "x": 0, "y": 0,
                                                   "width": width, "height": height}), "geometry")
                check(startup_bench.control(
                    path, {"cmd": "waitFor", "objectName": "chatName", "property": "text",
                           "value": "Favorites", "timeoutMs": open_chat_bench.LIST_TIMEOUT_MS},
                    timeout_s=open_chat_bench.LIST_TIMEOUT_MS / 1000 + 5), "the chat list")
                open_chat_bench.answer_permission_popup(path)
                time.sleep(SETTLE_S)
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
                items = {"chat_list": ("chatList", -120, "atYEnd"),
                         "message_list": ("chatMessagesArea", 120, "atYBeginning")}
                interval_ms = max(1, round(1000 / args.rate))
                for name in names:
                    object_name, delta, end = items[name]
                    item = check(startup_bench.control(path, {"cmd": "item", "objectName": object_name}),
                                 object_name)
                    time.sleep(SETTLE_S)
                    sent = check(startup_bench.control(
                        path, {"cmd": "wheel", "x": item["x"] + item["width"] / 2,
                               "y": item["y"] + item["height"] / 2, "delta": delta,
                               "count": args.notches, "intervalMs": interval_ms},
                        timeout_s=args.notches * interval_ms / 1000 + 30), "the wheel")
                    time.sleep(SETTLE_S)
                    reached = startup_bench.control(
                        path, {"cmd": "waitFor", "objectName": object_name, "property": end,
                               "value": True, "timeoutMs": 1})
                    results.append((name, int(sent["firstMs"]), int(sent["lastMs"]),
                                    bool(reached and reached.get("ok"))))
            finally:
                startup_bench.stop(process, 30)
        for name, first_ms, last_ms, reached in results:
            rendered, intervals = frame_lines(logs, first_ms, last_ms)
            if not intervals:
                lines.append({"figure": f"scroll_{name}", "error": "no render loop lines"})
                continue
            # A list that did not move renders a handful of frames: no figure of its scrolling.
            scrolled = len(intervals) >= args.notches // 4
            between = figures(intervals)
            lines.append({"figure": f"scroll_{name}", "unit": "ms", "notches": args.notches,
                          "rate": args.rate, "seconds": round((last_ms - first_ms) / 1000, 1),
                          "reached_end": reached, "interval": between,
                          "rendered": figures(rendered) if rendered else None,
                          "goal_p99_ms": GOAL_P99_MS[name], "goal_gap_ms": GOAL_GAP_MS,
                          "scrolled": scrolled,
                          "met": scrolled and between["p99"] <= GOAL_P99_MS[name]
                          and between["max"] <= GOAL_GAP_MS})
    finally:
        server.stdin.close()
        server.wait(20)
        if args.logs:
            shutil.copytree(logs, args.logs, dirs_exist_ok=True)
        shutil.rmtree(work, ignore_errors=True)
    return lines


def core_set(cores):
    """The cores of a taskset list such as "11-14" or "3,5-6"."""
    chosen = set()
    for part in cores.split(","):
        first, _, last = part.partition("-")
        chosen.update(range(int(first), int(last or first) + 1))
    return chosen


if __name__ == "__main__":
    main()
