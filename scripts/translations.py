#!/usr/bin/env python3
"""Puts the interface's translation files into their one written form.

Usage: translations.py tidy <vorlane_xx.ts>...

Run by the update_translations target after lupdate. Each file gets one message per line,
sorted by text id, so that branches adding texts touch separate lines and git's union merge
(.gitattributes) joins them. The English file translates every id to its source text (the
"//%" text beside the qsTrId call); the other files keep their translations, and a new id
stays unfinished there until someone translates it (the English text shows meanwhile).
"""

import re
import sys
from xml.etree import ElementTree
from xml.sax.saxutils import escape, quoteattr


def language_of(path):
    match = re.search(r"_([a-z]{2})\.ts$", path)
    if not match:
        sys.exit(f"{path}: the file name must end in _<language>.ts")
    return match.group(1)


def messages(root, path):
    found = {}
    for message in root.iter("message"):
        text_id = message.get("id")
        if not text_id:
            sys.exit(f"{path}: a message without an id (texts use qsTrId)")
        source = message.findtext("source") or ""
        translation = message.find("translation")
        text = translation.text or "" if translation is not None else ""
        unfinished = translation is None or translation.get("type") == "unfinished"
        obsolete = translation is not None and translation.get("type") in ("obsolete",
                                                                          "vanished")
        if obsolete:
            continue
        comment = message.findtext("extracomment")
        found[text_id] = (source, text, unfinished, comment)
    return found


def write(path, language, found):
    lines = ['<?xml version="1.0" encoding="utf-8"?>', "<!DOCTYPE TS>",
             f'<TS version="2.1" language="{language}" sourcelanguage="en">', "<context>",
             "    <name></name>"]
    for text_id in sorted(found):
        source, text, unfinished, comment = found[text_id]
        if language == "en":
            text, unfinished = source, False
        kind = ' type="unfinished"' if unfinished or not text else ""
        extra = f"<extracomment>{escape(comment)}</extracomment>" if comment else ""
        lines.append(f"<message id={quoteattr(text_id)}><source>{escape(source)}</source>"
                     f"{extra}<translation{kind}>{escape(text)}</translation></message>")
    lines += ["</context>", "</TS>", ""]
    with open(path, "w", encoding="utf-8") as out:
        out.write("\n".join(lines))


def tidy(paths):
    for path in paths:
        language = language_of(path)
        write(path, language, messages(ElementTree.parse(path).getroot(), path))


def main():
    if len(sys.argv) < 3 or sys.argv[1] != "tidy":
        sys.exit(__doc__)
    tidy(sys.argv[2:])


if __name__ == "__main__":
    main()
