"""The server process: its start line, its port, and how it stops."""

import json
import os
import signal
import socket
import subprocess
import tempfile
import unittest

from support import HERE, PYTHON, Client, ServerProcess, send
from vorlane_server import crypto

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

    def test_state_file_brings_the_server_back_as_it_stopped(self):
        folder = tempfile.TemporaryDirectory()
        self.addCleanup(folder.cleanup)
        path = os.path.join(folder.name, "state.json")
        first = ServerProcess("--state-file", path)
        self.addCleanup(first.stderr.close)
        self.addCleanup(first.stop)
        a, b = Client(first), Client(first)
        a.login()
        b.login()
        a.ok("PATCH", "/api/v3/users/me", {"name": "Ann"}, content_type="application/json")
        b.ok("POST", "/api/v3/contacts", {"contacts": [a.pk_hash]}, content_type="application/json")
        b.ok("POST", "/api/friend", {"fingerprint": a.pk_hash, "message": "m"})
        data = os.urandom(5000)
        file_id = a.ok("POST", "/api/v3/media/attachments/", {}, upload=data)["fileuuid"]
        message = {"message": crypto.b64_url(b"kept"), "hash": b.pk_hash, "deduplication_id": "7"}
        a.ok("POST", "/api/message", message)
        first.stop()
        # It holds the sessions' keys.
        self.assertEqual(os.stat(path).st_mode & 0o777, 0o600)

        second = ServerProcess("--state-file", path)
        self.addCleanup(second.stderr.close)
        self.addCleanup(second.stop)
        # The sessions of before go on: no login.
        a.server = b.server = second
        self.assertEqual(b.ok("GET", "/api/v3/users/%s" % a.user_id)["profile"]["name"], "Ann")
        users = {u["pk_hash"]: u for u in second.control("GET", "/users")["users"]}
        self.assertEqual(users[b.pk_hash]["contacts"], [a.pk_hash])
        listing = {"from": "1970-01-01T00:00:00.000Z", "limit": 100, "status": ["pending"],
                   "direction": "any"}
        requests = a.ok("GET", "/api/friend/list", listing)["records"]
        self.assertEqual([(r["fingerprint_inviter"], r["message"]) for r in requests],
                         [(b.pk_hash, "m")])
        fetched = b.ok("GET", "/api/message", {"lastid": "0"})["messages"]
        self.assertEqual([crypto.unb64_std(m["message"]) for m in fetched], [b"kept"])
        # A retry of the same post is still known for one.
        a.ok("POST", "/api/message", message)
        self.assertEqual(len(b.ok("GET", "/api/message", {"lastid": "0"})["messages"]), 1)
        self.assertEqual(b.call("GET", "/api/v3/media/attachments/" + file_id, {}).body, data)
        # New ids follow the old ones.
        c = Client(second)
        c.login()
        c.ok("POST", "/api/message", {"message": crypto.b64_url(b"later"), "hash": b.pk_hash})
        later = b.ok("GET", "/api/message", {"lastid": fetched[-1]["id"]})["messages"]
        self.assertEqual([crypto.unb64_std(m["message"]) for m in later], [b"later"])

    def test_unreadable_state_file_stops_the_start(self):
        folder = tempfile.TemporaryDirectory()
        self.addCleanup(folder.cleanup)
        path = os.path.join(folder.name, "state.json")
        with open(path, "w") as f:
            f.write('{"users": {"$record": "Popen", "fields": {}}}')
        proc = subprocess.run([PYTHON, "-B", SCRIPT, "--state-file", path], stdin=subprocess.DEVNULL,
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=60)
        self.assertNotEqual(proc.returncode, 0)
        self.assertIn(b"unknown record 'Popen'", proc.stderr)
        with open(path) as f:
            self.assertIn("Popen", f.read())


if __name__ == "__main__":
    unittest.main()
