"""The publisher's posts to nchan's /pub."""

import asyncio
import unittest

from aiohttp import web

from vorlane_server.publisher import Publisher


class PublisherTest(unittest.IsolatedAsyncioTestCase):
    async def test_post_cut_by_the_server_is_sent_again(self):
        bodies = []

        async def pub(request):
            body = await request.read()
            if not bodies:
                bodies.append(None)
                # As nginx does to a kept-alive connection it has timed out.
                request.transport.close()
                return web.Response()
            bodies.append((request.query["session"], body))
            return web.Response(status=201)

        app = web.Application()
        app.router.add_post("/pub", pub)
        runner = web.AppRunner(app)
        await runner.setup()
        site = web.TCPSite(runner, "127.0.0.1", 0)
        await site.start()
        port = site._server.sockets[0].getsockname()[1]
        publisher = Publisher("http://127.0.0.1:%d" % port, state=None)
        try:
            publisher.publish("mzlpmiesp:a", b'{"why":"message"}')
            for _ in range(100):
                if len(bodies) == 2:
                    break
                await asyncio.sleep(0.05)
            self.assertEqual(bodies[1:], [("mzlpmiesp:a", b'{"why":"message"}')])
        finally:
            await publisher.close()
            await runner.cleanup()


if __name__ == "__main__":
    unittest.main()
