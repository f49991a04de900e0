"""Media files: multipart upload, whole and ranged downloads, HEAD, cut, slow and hung transfers."""

import hashlib
import http.client
import os
import unittest
import urllib.parse

from support import ServerTestCase, send

PREFIX = "/api/v3/media/attachments/"


class MediaTest(ServerTestCase):
    def setUp(self):
        super().setUp()
        self.a = self.client()
        self.b = self.client()
        self.data = os.urandom(300000)
        self.uuid = self.a.ok("POST", PREFIX, {}, upload=self.data)["fileuuid"]
        self.etag = '"%s"' % hashlib.md5(self.data).hexdigest()

    def get(self, client=None, range_header=None, file_id=None, extra=None):
        headers = dict(extra or {})
        if range_header:
            headers["Range"] = range_header
        return (client or self.b).call("GET", PREFIX + (file_id or self.uuid), {}, headers=headers)

    def test_upload_is_recorded_as_three_parts(self):
        entry = self.server.requests(path=PREFIX)[-1]
        self.assertEqual(entry["carriage"], "multipart")
        self.assertEqual([p["name"] for p in entry["parts"]], ["container", "UDID", "request"])
        self.assertEqual(entry["parts"][0]["filename"], "container")
        self.assertEqual(entry["parts"][0]["size"], len(self.data))
        self.assertEqual(entry["decrypted"], {})

    def test_whole_file_with_etag(self):
        reply = self.get()
        self.assertEqual(reply.status, 200)
        self.assertEqual(reply.body, self.data)
        self.assertEqual(reply.header("ETag"), self.etag)
        self.assertEqual(reply.header("Accept-Ranges"), "bytes")
        self.assertIsNone(reply.header("Content-Range"))

    def test_bad_etag_fault_keeps_the_body(self):
        self.server.fault(path=PREFIX + "*", method="GET", kind="bad_etag")
        reply = self.get()
        self.assertEqual(reply.body, self.data)
        self.assertEqual(reply.header("ETag"), '"%s"' % ("0" * 32))
        self.assertEqual(self.get().header("ETag"), self.etag)

    def test_ranges(self):
        size = len(self.data)
        cases = [
            ("bytes=5-", 206, 5, size - 1),
            ("bytes=1048576-", 416, None, None),
            ("bytes=%d-" % (size - 1), 206, size - 1, size - 1),
            ("bytes=%d-" % size, 416, None, None),
            ("bytes=10-19", 206, 10, 19),
            ("bytes=10-9999999", 206, 10, size - 1),
            ("bytes=-100", 206, size - 100, size - 1),
            ("bytes=0-", 206, 0, size - 1),
            ("bytes=1-2,5-6", 200, 0, size - 1),   # several ranges: the whole file
            ("lines=1-", 200, 0, size - 1),        # not a byte range: ignored
        ]
        for header, status, first, last in cases:
            with self.subTest(header):
                reply = self.get(range_header=header)
                self.assertEqual(reply.status, status)
                self.assertEqual(reply.header("ETag"), self.etag)
                if status == 416:
                    self.assertEqual(reply.header("Content-Range"), "bytes */%d" % size)
                    continue
                self.assertEqual(reply.body, self.data[first:last + 1])
                if status == 206:
                    self.assertEqual(reply.header("Content-Range"), "bytes %d-%d/%d" % (first, last, size))

    def test_if_range_with_another_etag_sends_the_whole_file(self):
        reply = self.get(range_header="bytes=5-", extra={"If-Range": '"0000"'})
        self.assertEqual((reply.status, len(reply.body)), (200, len(self.data)))
        reply = self.get(range_header="bytes=5-", extra={"If-Range": self.etag})
        self.assertEqual(reply.status, 206)

    def test_head(self):
        reply = send(self.server.port, "HEAD", PREFIX + self.uuid)
        self.assertEqual(reply.status, 200)
        self.assertEqual(reply.header("Content-Length"), str(len(self.data)))
        self.assertEqual(reply.header("ETag"), self.etag)
        self.assertEqual(send(self.server.port, "HEAD", PREFIX + "0" * 36).status, 404)

    def test_bad_and_unknown_ids(self):
        self.assertEqual(self.get(file_id="0" * 36).status, 404)
        for bad in ("a.b", "a%2Fb", "x" * 65, "..", "a%00"):
            with self.subTest(bad):
                self.assertApiError(self.get(file_id=bad), 400)
        self.assertEqual(self.b.call("GET", PREFIX + "a/b", {}).status, 404)

    def test_download_needs_the_envelope(self):
        self.assertApiError(send(self.server.port, "GET", PREFIX + self.uuid), 401)

    def test_cut_download_resumes_with_a_range(self):
        self.server.fault(path=PREFIX + self.uuid, method="GET", kind="cut", size=100000)
        conn = http.client.HTTPConnection("127.0.0.1", self.server.port, timeout=60)
        query = urllib.parse.urlencode([("UDID", self.b.udid), ("request", self.b.request_text({}))])
        conn.request("GET", PREFIX + self.uuid + "?" + query, headers={"X-Vorlane-Session": self.b.user_id})
        resp = conn.getresponse()
        self.assertEqual(resp.status, 200)
        with self.assertRaises(http.client.IncompleteRead) as cut:
            resp.read()
        conn.close()
        got = cut.exception.partial
        self.assertEqual(len(got), 100000)
        rest = self.get(range_header="bytes=%d-" % len(got))
        self.assertEqual(rest.status, 206)
        self.assertEqual(got + rest.body, self.data)

    def raw_get(self, conn):
        query = urllib.parse.urlencode([("UDID", self.b.udid), ("request", self.b.request_text({}))])
        conn.request("GET", PREFIX + self.uuid + "?" + query, headers={"X-Vorlane-Session": self.b.user_id})
        return conn.getresponse()

    def test_trickle_sends_the_whole_body_slowly(self):
        self.server.fault(path=PREFIX + "*", method="GET", kind="trickle", size=100000, delay_ms=300)
        conn = http.client.HTTPConnection("127.0.0.1", self.server.port, timeout=20)
        try:
            resp = self.raw_get(conn)
            self.assertEqual(resp.status, 200)
            first = resp.read1(200000)
            self.assertLessEqual(len(first), 100000)  # the rest is still on its way
            got = first + resp.read()
        finally:
            conn.close()
        self.assertEqual(got, self.data)
        self.assertEqual(resp.getheader("ETag"), self.etag)
        self.assertEqual(self.server.requests(path=PREFIX + self.uuid)[-1]["fault"], "trickle")

    def test_hang_never_answers(self):
        self.server.fault(path=PREFIX + self.uuid, method="GET", kind="hang")
        conn = http.client.HTTPConnection("127.0.0.1", self.server.port, timeout=1)
        try:
            with self.assertRaises(TimeoutError):
                self.raw_get(conn)
        finally:
            conn.close()
        self.assertEqual(self.get().body, self.data)  # one request only, and the server goes on

    def test_upload_shape_is_checked(self):
        cases = {
            "part renamed": lambda body: body.replace(b'name="container"', b'name="containr"'),
            "no closing boundary": lambda body: body[:body.rfind(b"--boundary")],
            "no boundary at all": lambda body: b"just bytes",
        }
        for name, change in cases.items():
            with self.subTest(name):
                method, target, body, headers = self.a.prepare("POST", PREFIX, {}, upload=b"file")
                self.assertApiError(send(self.server.port, method, target, change(body), headers), 400)
        self.assertApiError(self.a.call("POST", PREFIX, {}), 400)  # form instead of multipart

    def test_empty_file(self):
        file_id = self.a.ok("POST", PREFIX, {}, upload=b"")["fileuuid"]
        reply = self.get(file_id=file_id)
        self.assertEqual((reply.status, reply.body), (200, b""))
        self.assertEqual(reply.header("ETag"), '"%s"' % hashlib.md5(b"").hexdigest())
        self.assertEqual(self.get(file_id=file_id, range_header="bytes=0-").status, 416)


if __name__ == "__main__":
    unittest.main()
