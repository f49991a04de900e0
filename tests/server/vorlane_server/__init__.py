"""Local stand-in of the messaging server's HTTP API, for tests and development."""
