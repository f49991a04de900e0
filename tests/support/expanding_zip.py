#!/usr/bin/python3
"""Writes a zip archive whose entries expand far, written from the zip format alone.

    expanding_zip.py --out FILE [--entry NAME=TEXT ...] [--zeros NAME=BYTES[:DECLARED] ...]

--entry adds a deflated entry of the given text; --zeros a deflated entry of BYTES zero bytes
(a few kB on disk per MiB), which declares DECLARED bytes when given (a lying size, local header
and central directory alike). The archive is then read back with Python's zipfile, which must
list every entry with the size it declares and read each small entry that tells the truth whole. Prints
{"out": FILE, "bytes": SIZE ON DISK}.
"""

import argparse
import json
import struct
import zipfile
import zlib

MIB = 1024 * 1024
DOS_DATE = 0x21  # 1980-01-01


def deflated_zeros(count):
    """The raw deflate stream of count zero bytes and its CRC; whole MiB pieces repeat."""
    compressor = zlib.compressobj(9, zlib.DEFLATED, -15)
    block = bytes(MIB)
    piece = compressor.compress(block) + compressor.flush(zlib.Z_FULL_FLUSH)
    whole, rest = divmod(count, MIB)
    crc = 0
    for _ in range(whole):
        crc = zlib.crc32(block, crc)
    tail = bytes(rest)
    crc = zlib.crc32(tail, crc)
    ending = compressor.compress(tail) + compressor.flush()
    return piece * whole + ending, crc


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--out", required=True)
    parser.add_argument("--entry", action="append", default=[])
    parser.add_argument("--zeros", action="append", default=[])
    args = parser.parse_args()
    entries = []  # (name, compressed, crc, declared size, whether the size is true)
    for item in args.entry:
        name, _, text = item.partition("=")
        data = text.encode("utf-8")
        compressor = zlib.compressobj(9, zlib.DEFLATED, -15)
        entries.append((name, compressor.compress(data) + compressor.flush(), zlib.crc32(data),
                        len(data), True))
    for item in args.zeros:
        name, _, sizes = item.partition("=")
        count, _, declared = sizes.partition(":")
        data, crc = deflated_zeros(int(count))
        entries.append((name, data, crc, int(declared) if declared else int(count),
                        not declared or int(declared) == int(count)))

    central = b""
    with open(args.out, "wb") as out:
        for name, data, crc, size, _ in entries:
            encoded = name.encode("utf-8")
            offset = out.tell()
            out.write(struct.pack("<IHHHHHIIIHH", 0x04034B50, 20, 0x800, 8, 0, DOS_DATE, crc,
                                  len(data), size, len(encoded), 0) + encoded)
            out.write(data)
            central += struct.pack("<IHHHHHHIIIHHHHHII", 0x02014B50, 20, 20, 0x800, 8, 0,
                                   DOS_DATE, crc, len(data), size, len(encoded), 0, 0, 0, 0,
                                   0o100600 << 16, offset) + encoded
        start = out.tell()
        out.write(central)
        out.write(struct.pack("<IHHHHIIH", 0x06054B50, 0, 0, len(entries), len(entries),
                              len(central), start, 0))
        written = out.tell()

    with zipfile.ZipFile(args.out) as archive:
        listed = {info.filename: info.file_size for info in archive.infolist()}
        for name, _, _, size, true in entries:
            if listed.get(name) != size:
                raise SystemExit(f"{name}: zipfile lists {listed.get(name)}, not {size}")
            if not true:
                continue
            if size <= MIB:
                with archive.open(name) as entry:
                    entry.read(size)
            else:
                with archive.open(name) as entry:
                    if entry.read(MIB) != bytes(MIB):
                        raise SystemExit(f"{name}: does not begin with zeros")
    print(json.dumps({"out": args.out, "bytes": written}))


if __name__ == "__main__":
    main()
