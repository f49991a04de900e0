"""The server process: its start line, its port, and how it stops."""

import json
import os
import signal
import socket
import subprocess
import unittest

from support import HERE, PYTHON, send

SCRIPT = os.path.join(HERE, "run_server.py")


def start(*args):
    proc = subprocess.Popen([PYTHON, "-B", SCRIPT, *args], stdin=subprocess.PIPE,
                            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    return proc, json.loads(proc.stdout.readline())


class ProcessTest(unittest.TestCase):
    def stop(self, proc):
        if proc.poll() is None:
            proc.kill()
        proc.wait()
        proc.stdout.close()
        proc.stdin.close()

    def test_prints_its_port_and_stops_when_stdin_closes(self):
        proc, line = start()
        self.addCleanup(self.stop, proc)
        self.assertEqual(line["url"], "http://127.0.0.1:%d" % line["port"])
        self.assertEqual(send(line["port"], "GET", "/__control/health").doc, {"ok": True})
        proc.stdin.close()
        self.assertEqual(proc.wait(timeout=60), 0)

    def test_sigterm_and_a_given_port(self):
        with socket.socket() as probe:
            probe.bind(("127.0.0.1", 0))
            port = probe.getsockname()[1]
        proc, line = start("--port", str(port))
        self.addCleanup(self.stop, proc)
        self.assertEqual(line["port"], port)
        proc.send_signal(signal.SIGTERM)
        self.assertEqual(proc.wait(timeout=60), 0)

    def test_two_servers_side_by_side(self):
        first, one = start()
        second, two = start()
        self.addCleanup(self.stop, first)
        self.addCleanup(self.stop, second)
        self.assertNotEqual(one["port"], two["port"])
        send(one["port"], "POST", "/__control/users", b"{}")
        self.assertEqual(len(send(one["port"], "GET", "/__control/users").doc["users"]), 1)
        self.assertEqual(send(two["port"], "GET", "/__control/users").doc["users"], [])


if __name__ == "__main__":
    unittest.main()
