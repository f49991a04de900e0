#!/usr/bin/env python3
"""Reads the invitation template out of the built translation files with lconvert.

Usage: invitation_templates.py <lconvert> <language>=<file.qm>...

Each file must hold "Invitation.Message" with exactly three "%@", its line breaks written as a
backslash and "n" (never a line-break character), and the greeting of its language first.
"""

import subprocess
import sys
import tempfile
from xml.etree import ElementTree

GREETINGS = {"en": "Hello!", "ru": "Привет!", "ar": "مرحبًا!"}


def template(lconvert, path):
    with tempfile.NamedTemporaryFile(suffix=".ts") as out:
        subprocess.run([lconvert, "-i", path, "-of", "ts", "-o", out.name], check=True)
        root = ElementTree.parse(out.name).getroot()
    for message in root.iter("message"):
        if message.findtext("source") == "Invitation.Message":
            return message.findtext("translation") or ""
    return None


def main():
    lconvert, files = sys.argv[1], sys.argv[2:]
    failures = []
    for item in files:
        language, path = item.split("=", 1)
        text = template(lconvert, path)
        if text is None:
            failures.append(f"{language}: no Invitation.Message in {path}")
            continue
        if text.count("%@") != 3:
            failures.append(f"{language}: {text.count('%@')} placeholders, not 3")
        if "\n" in text or "\\n" not in text:
            failures.append(f"{language}: line breaks are not written as a backslash and n")
        if not text.startswith(GREETINGS[language] + "\\n"):
            failures.append(f"{language}: starts with {text[:20]!r}")
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
