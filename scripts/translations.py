#!/usr/bin/env python3
"""Puts the interface's translation files into their one written form.

Usage: translations.py tidy <vorlane_xx.ts>...

Run by the update_translations target after lupdate. Each file gets one message per line,
sorted by text id, so that branches adding texts touch separate lines and git's union merge
(.gitattributes) joins them. The English file translates every id to its source text (the
"//%" text beside the qsTrId call); the other files keep their translations, and a new id
stays unfinished there until someone translates it (the English text shows meanwhile).

A text with a count (qsTrId(id, n), "%n" in the text) has one form per plural form of the
language (English two, Russian three, Arabic six, in Qt's order): every file keeps the forms
written into it, English too, whose forms are written by hand from the source text; a form
still missing leaves the message unfinished. A new English text with a count starts with the
source text in every form, unfinished until its forms are written.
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


# The number of plural forms of each language, as Qt counts them.
PLURAL_FORMS = {"en": 2, "ru": 3, "ar": 6}


def messages(root, path):
    found = {}
    for message in root.iter("message"):
        text_id = message.get("id")
        if not text_id:
            sys.exit(f"{path}: a message without an id (texts use qsTrId)")
        source = message.findtext("source") or ""
        translation = message.find("translation")
        numerus = message.get("numerus") == "yes"
        if numerus:
            forms = [form.text or "" for form in translation.iter("numerusform")] \
                if translation is not None else []
            text = forms
        else:
            text = translation.text or "" if translation is not None else ""
        unfinished = translation is None or translation.get("type") == "unfinished"
        obsolete = translation is not None and translation.get("type") in ("obsolete",
                                                                          "vanished")
        if obsolete:
            continue
        comment = message.findtext("extracomment")
        found[text_id] = (source, text, unfinished, comment, numerus)
    return found


def numerus_translation(language, source, forms, unfinished):
    """The <translation> of a text with a count: the forms kept, the missing ones empty."""
    count = PLURAL_FORMS[language]
    forms = (forms + [""] * count)[:count]
    if language == "en" and not any(forms):
        # The source text to start the hand-written forms from.
        forms, unfinished = [source] * count, True
    unfinished = unfinished or not all(forms)
    kind = ' type="unfinished"' if unfinished else ""
    body = "".join(f"<numerusform>{escape(form)}</numerusform>" for form in forms)
    return f"<translation{kind}>{body}</translation>"


def write(path, language, found):
    lines = ['<?xml version="1.0" encoding="utf-8"?>', "<!DOCTYPE TS>",
             f'<TS version="2.1" language="{language}" sourcelanguage="en">', "<context>",
             "    <name></name>"]
    for text_id in sorted(found):
        source, text, unfinished, comment, numerus = found[text_id]
        extra = f"<extracomment>{escape(comment)}</extracomment>" if comment else ""
        if numerus:
            attributes = f"id={quoteattr(text_id)} numerus=\"yes\""
            translation = numerus_translation(language, source, text, unfinished)
        else:
            if language == "en":
                text, unfinished = source, False
            kind = ' type="unfinished"' if unfinished or not text else ""
            attributes = f"id={quoteattr(text_id)}"
            translation = f"<translation{kind}>{escape(text)}</translation>"
        lines.append(f"<message {attributes}><source>{escape(source)}</source>"
                     f"{extra}{translation}</message>")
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
