#!/usr/bin/python3
"""Writes the update archives of the updater tests into FOLDER and prints, as JSON, the
SHA-256 of every file there (hashlib is the oracle the updater's digest check is held to).

Usage: make_packages.py FOLDER ABSOLUTE_TARGET
ABSOLUTE_TARGET is the absolute entry name of absolute.zip.
"""

import hashlib
import json
import os
import sys
import zipfile

folder, absolute_target = sys.argv[1], sys.argv[2]


def write(name, entries, host=3):
    with zipfile.ZipFile(os.path.join(folder, name), 'w', zipfile.ZIP_DEFLATED) as archive:
        for entry, data, attributes in entries:
            info = zipfile.ZipInfo(entry)
            info.create_system = host
            info.external_attr = attributes << 16
            # ZipInfo keeps the name as given, leading "/" and ".." included.
            info.filename = entry
            archive.writestr(info, data)


FILE = 0o100644
LINK = 0o120777
write('good.zip', [('Vorlane/', b'', 0o040755), ('Vorlane/app.bin', b'new build' * 100, FILE),
                   ('Vorlane/lib/core.so', os.urandom(4096), FILE)])
write('traversal.zip', [('Vorlane/app.bin', b'ok', FILE), ('../escaped.txt', b'evil', FILE)])
write('nested-traversal.zip', [('Vorlane/../../escaped.txt', b'evil', FILE)])
write('absolute.zip', [(absolute_target, b'evil', FILE)])
# unzip makes a link of a link mode under any of these "made by" hosts, not only Unix (3).
for host in (3, 2, 5, 16, 30):
    write('symlink-%d.zip' % host, [('outside', b'/etc/passwd', LINK), ('outside.txt', b'x', FILE)],
          host)
with open(os.path.join(folder, 'garbage.zip'), 'wb') as f:
    f.write(b'this is not a zip archive' * 40)

digests = {}
for name in sorted(os.listdir(folder)):
    with open(os.path.join(folder, name), 'rb') as f:
        digests[name] = hashlib.sha256(f.read()).hexdigest()
print(json.dumps(digests))
