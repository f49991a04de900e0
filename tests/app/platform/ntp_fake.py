#!/usr/bin/python3
"""Scripted NTP server on 127.0.0.1 for the SNTP client tests.

Usage: ntp_fake.py [--log FILE] MODE [SECONDS FRACTION]
With --log, appends one line to FILE for every request received. Prints its UDP port, then
answers each well-formed client request (48 bytes, first byte 0x1B) according to MODE; anything
else gets no answer. Stops when stdin closes.
  reply      48-byte server reply (mode 4) with the given transmit SECONDS and FRACTION
  short      the first 44 bytes of such a reply
  wrong-mode the reply with mode 3 (client) instead of 4
  zero       a server reply whose transmit time is zero
  silent     never answers
"""

import select
import socket
import struct
import sys


def reply(mode_bits, seconds, fraction):
    header = bytes([(0 << 6) | (3 << 3) | mode_bits, 2, 0, 0xEC])
    body = bytearray(48)
    body[0:4] = header
    body[40:48] = struct.pack('!II', seconds, fraction)
    return bytes(body)


def main():
    args = sys.argv[1:]
    log = None
    if args[:1] == ['--log']:
        log, args = args[1], args[2:]
    mode = args[0]
    seconds = int(args[1]) if len(args) > 1 else 3913056000
    fraction = int(args[2]) if len(args) > 2 else 0
    sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    sock.bind(('127.0.0.1', 0))
    print(sock.getsockname()[1], flush=True)
    while True:
        readable, _, _ = select.select([sock, sys.stdin], [], [])
        if sys.stdin in readable and not sys.stdin.buffer.read1(4096):
            return
        if sock not in readable:
            continue
        data, peer = sock.recvfrom(512)
        if log:
            with open(log, 'a') as f:
                f.write('request\n')
        if len(data) != 48 or data[0] != 0x1B or any(data[1:]):
            continue
        if mode == 'reply':
            sock.sendto(reply(4, seconds, fraction), peer)
        elif mode == 'short':
            sock.sendto(reply(4, seconds, fraction)[:44], peer)
        elif mode == 'wrong-mode':
            sock.sendto(reply(3, seconds, fraction), peer)
        elif mode == 'zero':
            sock.sendto(reply(4, 0, 0), peer)


if __name__ == '__main__':
    main()
