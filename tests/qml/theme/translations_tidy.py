#!/usr/bin/env python3
"""Runs scripts/translations.py tidy on small files as lupdate leaves them, with texts that have
a count, and checks what it writes.

Usage: translations_tidy.py <translations.py>

The written forms of every file are kept (English too), a missing form leaves the message
unfinished, a new English text with a count starts with its source text in every form, the other
texts keep their one translation (English: the source), each message is one line, and a second
run changes nothing.
"""

import os
import subprocess
import sys
import tempfile
from xml.etree import ElementTree

HEAD = ('<?xml version="1.0" encoding="utf-8"?>\n<!DOCTYPE TS>\n'
        '<TS version="2.1" language="{language}" sourcelanguage="en">\n<context>\n'
        '    <name></name>\n')
TAIL = "</context>\n</TS>\n"


def count_text(text_id, source, forms, unfinished):
    kind = ' type="unfinished"' if unfinished else ""
    body = "".join(f"<numerusform>{form}</numerusform>" for form in forms)
    return (f'<message id="{text_id}" numerus="yes"><source>{source}</source>'
            f"<translation{kind}>{body}</translation></message>\n")


def plain_text(text_id, source, text):
    return (f'<message id="{text_id}"><source>{source}</source>'
            f"<translation>{text}</translation></message>\n")


# What lupdate leaves in each file: a new text with a count (empty forms), a text with a count
# already translated, one with a form missing, and a plain text.
FILES = {
    "en": [count_text("A.New", "%n file(s)", ["", ""], True),
           count_text("B.Done", "%n hour(s)", ["%n hour", "%n hours"], False),
           plain_text("D.Plain", "Search", "stale")],
    "ru": [count_text("A.New", "%n file(s)", ["", "", ""], True),
           count_text("B.Done", "%n hour(s)", ["%n час", "%n часа", "%n часов"], False),
           count_text("C.Gap", "%n day(s)", ["%n день", "", "%n дней"], False),
           plain_text("D.Plain", "Search", "Поиск")],
    "ar": [count_text("B.Done", "%n hour(s)",
                      ["%n ساعة", "ساعة", "ساعتين", "%n ساعات", "%n ساعة", "%n ساعة"], False)],
}

# What each message must hold after the tidy: (forms or text, unfinished).
EXPECTED = {
    "en": {"A.New": (["%n file(s)", "%n file(s)"], True),
           "B.Done": (["%n hour", "%n hours"], False),
           "D.Plain": ("Search", False)},
    "ru": {"A.New": (["", "", ""], True),
           "B.Done": (["%n час", "%n часа", "%n часов"], False),
           "C.Gap": (["%n день", "", "%n дней"], True),
           "D.Plain": ("Поиск", False)},
    "ar": {"B.Done": (["%n ساعة", "ساعة", "ساعتين", "%n ساعات", "%n ساعة", "%n ساعة"], False)},
}


def read(path):
    found = {}
    for message in ElementTree.parse(path).getroot().iter("message"):
        translation = message.find("translation")
        unfinished = translation.get("type") == "unfinished"
        if message.get("numerus") == "yes":
            value = [form.text or "" for form in translation.iter("numerusform")]
        else:
            value = translation.text or ""
        found[message.get("id")] = (value, unfinished)
    return found


def main():
    script = sys.argv[1]
    failures = []
    with tempfile.TemporaryDirectory() as folder:
        paths = []
        for language, messages in FILES.items():
            path = os.path.join(folder, f"vorlane_{language}.ts")
            with open(path, "w", encoding="utf-8") as out:
                out.write(HEAD.format(language=language) + "".join(messages) + TAIL)
            paths.append(path)
        subprocess.run([sys.executable, script, "tidy", *paths], check=True)
        first = [open(path, encoding="utf-8").read() for path in paths]
        subprocess.run([sys.executable, script, "tidy", *paths], check=True)
        second = [open(path, encoding="utf-8").read() for path in paths]
        if first != second:
            failures.append("a second run changed the files")
        for path, text in zip(paths, first):
            language = path[-5:-3]
            lines = [line for line in text.splitlines() if line.startswith("<message")]
            if len(lines) != len(FILES[language]):
                failures.append(f"{language}: {len(lines)} message lines")
            found = read(path)
            for text_id, expected in EXPECTED[language].items():
                if found.get(text_id) != expected:
                    failures.append(f"{language} {text_id}: {found.get(text_id)}, not {expected}")
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
