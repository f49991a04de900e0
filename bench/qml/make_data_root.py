#!/usr/bin/python3
"""Makes the interface benchmarks' data root: an account of the test build of the program on the
stand-in server, filled through the program's own persistors (its "seed" control command) with a
chat list of --chats chats, the newest ("Long chat") holding --messages messages of mixed
lengths with Markdown and replies. The home folder OUT is what the benchmarks copy and start on.

    /usr/bin/python3 bench/qml/make_data_root.py OUT [--build build] [--chats 5000] [--messages 10000]
"""
import argparse
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "app"))
import startup_bench  # noqa: E402

KEY = "InterfaceBench"
LOGIN_TIMEOUT_S = 120
SEED_TIMEOUT_S = 1800


def program_path(build):
    program = os.path.join(build, "tests/program/control/vorlane-desktop-test")
    if not os.access(program, os.X_OK):
        sys.exit(f"{program} is missing: build the target vorlane-desktop-test first")
    return program


def working_copy(data_root, prefix):
    """A fresh copy of a data root in a new folder: (the folder, the copy's home)."""
    work = tempfile.mkdtemp(prefix=prefix)
    home = os.path.join(work, "home")
    shutil.copytree(data_root, home, symlinks=True)
    return work, home


def program_env(home, url):
    env = dict(startup_bench.fresh_env(home), VORLANE_SERVER=url, LIBGL_ALWAYS_SOFTWARE="1",
               VORLANE_TEST_CONTROL=f"{home}/control.sock")
    return env


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("out")
    parser.add_argument("--build", default=os.path.join(startup_bench.ROOT, "build"))
    parser.add_argument("--chats", type=int, default=5000)
    parser.add_argument("--messages", type=int, default=10000)
    args = parser.parse_args()
    if os.path.exists(args.out):
        sys.exit(f"{args.out} exists")
    os.makedirs(args.out)
    home = os.path.abspath(args.out)
    program = program_path(args.build)

    server, url = startup_bench.start_stand_in_server()
    env = dict(program_env(home, url), QT_QPA_PLATFORM="offscreen")
    process = subprocess.Popen([program, KEY, "master"], env=env, stdin=subprocess.DEVNULL,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        started = time.monotonic()
        while True:
            state = startup_bench.control(env["VORLANE_TEST_CONTROL"], {"cmd": "state"})
            if state and state.get("loggedIn"):
                break
            if process.poll() is not None or time.monotonic() - started > LOGIN_TIMEOUT_S:
                sys.exit("the program did not log in")
            time.sleep(0.2)
        seeded = time.monotonic()
        answer = startup_bench.control(env["VORLANE_TEST_CONTROL"],
                                       {"cmd": "seed", "chats": args.chats, "messages": args.messages},
                                       timeout_s=SEED_TIMEOUT_S)
        if not answer or not answer.get("ok"):
            sys.exit(f"the seed failed: {answer}")
        print(f"seeded {args.chats} chats and {args.messages} messages in "
              f"{time.monotonic() - seeded:.1f} s into {home}")
    finally:
        process.send_signal(signal.SIGTERM)
        process.wait(60)
        server.stdin.close()
        server.wait(20)


if __name__ == "__main__":
    main()
