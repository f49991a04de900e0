#!/usr/bin/python3
"""The time to open a long chat in the test build of the program, under Xvfb at 1280x800: from
the click on the chat's row to the first frame swapped once the message list shows its first
page (the list's range loaded), timed by the program's own clock (its "timedClick" control
command). The long chat is the row under Favorites. Each of --starts starts of the program on a
fresh copy of a data root made by make_data_root.py opens the long chat first (the cold open: the
first chat page of the run), then --runs times more with another chat opened between (the warm
opens). The starts share one Mesa shader cache, as a returning user's runs do, and a first start
fills it (its cold open, with the shaders compiled for the first time on the machine, is reported
apart as the first run's). --cores pins the program with taskset. Prints the cold and the warm
median as JSON lines with their goal.

    /usr/bin/python3 bench/qml/open_chat_bench.py DATA_ROOT [--build build] [--starts 3] [--runs 10] [--cores 12-15]
"""
import argparse
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_data_root  # noqa: E402
from make_data_root import startup_bench  # noqa: E402

GOAL_MS = 100
SCREEN = "1280x800x24"
LIST_TIMEOUT_MS = 60000
OPEN_TIMEOUT_MS = 10000
SETTLE_S = 1
POPUP_WAIT_MS = 3000
# A chat row is its avatar and 16 px.
ROW_SPACING = 16


def check(answer, what):
    if not answer or not answer.get("ok"):
        raise RuntimeError(f"{what}: {answer}")
    return answer


def answer_permission_popup(path):
    """Cancels the notification permission popup that a start without a notification service
    opens over the window, as a returning user has done once: the rows under it take no click.
    A click during the popup's opening transition can miss, so it is clicked until it is gone."""
    shown = startup_bench.control(
        path, {"cmd": "waitFor", "objectName": "notificationsPermissionTitle", "property": "visible",
               "value": True, "timeoutMs": POPUP_WAIT_MS}, timeout_s=POPUP_WAIT_MS / 1000 + 5)
    if not shown or not shown.get("ok"):
        return
    deadline = time.monotonic() + POPUP_WAIT_MS / 1000
    while time.monotonic() < deadline:
        title = startup_bench.control(path, {"cmd": "item", "objectName": "notificationsPermissionTitle"})
        # The closed popup is destroyed.
        if not title or not title.get("ok") or not title.get("visible"):
            return
        cancel = check(startup_bench.control(
            path, {"cmd": "item", "objectName": "cancelButton"}), "the popup's cancel button")
        if not cancel["visible"] or cancel["y"] < title["y"]:
            raise RuntimeError(f"the popup's cancel button is not under its title: {cancel}")
        check(startup_bench.control(
            path, {"cmd": "click", "x": int(cancel["x"] + cancel["width"] / 2),
                   "y": int(cancel["y"] + cancel["height"] / 2)}), "the popup's cancel button")
        time.sleep(0.3)
    raise RuntimeError("the notification permission popup did not close")


def open_runs(program, pin, data_root, runs, grab, shader_cache):
    """One start of the program: (the cold open, the warm opens, their conditions' times)."""
    work, home = make_data_root.working_copy(data_root, "bench-open-")
    server, url = startup_bench.start_stand_in_server()
    warm, conditions = [], []
    try:
        with startup_bench.Xvfb(SCREEN) as xvfb:
            env = dict(make_data_root.program_env(home, url), DISPLAY=xvfb.display,
                       MESA_SHADER_CACHE_DIR=shader_cache)
            path = env["VORLANE_TEST_CONTROL"]
            process = subprocess.Popen([*pin, program, make_data_root.KEY, "master"], env=env,
                                       stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                       stderr=subprocess.DEVNULL)
            try:
                startup_bench.wait_for_first_frame(
                    process, env["VORLANE_TEST_CONTROL"],
                    time.monotonic_ns() + startup_bench.WINDOW_TIMEOUT_S * 1_000_000_000)
                width, height = (int(v) for v in SCREEN.split("x")[:2])
                check(startup_bench.control(path, {"cmd": "geometry", "x": 0, "y": 0,
                                                   "width": width, "height": height}), "geometry")
                # The rows under Favorites by time: the long chat, then the others.
                check(startup_bench.control(
                    path, {"cmd": "waitFor", "objectName": "chatName", "property": "text",
                           "value": "Favorites", "timeoutMs": LIST_TIMEOUT_MS},
                    timeout_s=LIST_TIMEOUT_MS / 1000 + 5), "the chat list")
                answer_permission_popup(path)
                avatar = check(startup_bench.control(path, {"cmd": "item", "objectName": "chatAvatar"}),
                               "the first row's avatar")
                pitch = int(avatar["height"]) + ROW_SPACING
                x = int(avatar["x"] + avatar["width"] + 40)
                y = int(avatar["y"] + avatar["height"] / 2) + pitch
                other_y = y + pitch
                until = [{"objectName": "chatMessagesArea", "property": "rangeLoaded", "value": True}]

                def timed_open():
                    opened = check(startup_bench.control(
                        path, {"cmd": "timedClick", "x": x, "y": y, "until": until,
                               "timeoutMs": OPEN_TIMEOUT_MS}, timeout_s=OPEN_TIMEOUT_MS / 1000 + 5),
                        "the long chat")
                    time.sleep(SETTLE_S)
                    return opened

                time.sleep(SETTLE_S)
                cold = timed_open()["ms"]
                for _ in range(runs):
                    check(startup_bench.control(path, {"cmd": "click", "x": x, "y": other_y}),
                          "the other chat")
                    time.sleep(SETTLE_S)
                    opened = timed_open()
                    warm.append(opened["ms"])
                    conditions.append(opened["conditionsMs"])
                if grab:
                    check(startup_bench.control(path, {"cmd": "grab", "path": os.path.abspath(grab)}),
                          "grab")
            finally:
                startup_bench.stop(process, 30)
    finally:
        server.stdin.close()
        server.wait(20)
        shutil.rmtree(work, ignore_errors=True)
    return cold, warm, conditions


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("data_root")
    parser.add_argument("--build", default=os.path.join(startup_bench.ROOT, "build"))
    parser.add_argument("--starts", type=int, default=3)
    parser.add_argument("--runs", type=int, default=10)
    parser.add_argument("--cores")
    parser.add_argument("--grab", help="a PNG of the window after the last open")
    args = parser.parse_args()
    program = make_data_root.program_path(args.build)
    pin = ["taskset", "-c", args.cores] if args.cores else []

    print(startup_bench.machine_line(args.cores))
    colds, times, conditions = [], [], []
    shader_cache = tempfile.mkdtemp(prefix="bench-open-shaders-")
    try:
        first_run, _, _ = open_runs(program, pin, args.data_root, 0, None, shader_cache)
        for start in range(args.starts):
            cold, warm, shown = open_runs(program, pin, args.data_root, args.runs,
                                          args.grab if start == args.starts - 1 else None,
                                          shader_cache)
            colds.append(cold)
            times.extend(warm)
            conditions.extend(shown)
    finally:
        shutil.rmtree(shader_cache, ignore_errors=True)

    print(f"first run's cold open (ms): {first_run:.1f}")
    print(f"cold opens (ms): {' '.join(f'{t:.1f}' for t in colds)}")
    print(f"warm opens (ms): {' '.join(f'{t:.1f}' for t in times)}")
    cold_median = statistics.median(colds)
    print(json.dumps({"figure": "open_long_chat_cold", "unit": "ms", "median": round(cold_median, 1),
                      "min": round(min(colds), 1), "max": round(max(colds), 1),
                      "starts": len(colds), "goal_ms": GOAL_MS, "met": cold_median < GOAL_MS}))
    median = statistics.median(times)
    print(json.dumps({"figure": "open_long_chat", "unit": "ms", "median": round(median, 1),
                      "min": round(min(times), 1), "max": round(max(times), 1),
                      "conditions_median": round(statistics.median(conditions), 1),
                      "runs": len(times), "goal_ms": GOAL_MS, "met": median < GOAL_MS}))
    print(startup_bench.machine_line(args.cores))


if __name__ == "__main__":
    main()
