#!/usr/bin/python3
"""Builds the emoji table (emoji.json) from Unicode's emoji-test.txt and CLDR annotations.

    make_emoji_table.py EMOJI_TEST CLDR_COMMON OUTPUT [--report]

The table is one JSON object: category name -> array of entries in the file's order,
{"code": "1f44b", "char": "...", "name": [en, ru, ar], "types": [five codes]}. Only
fully-qualified emoji outside the "Component" group are entries. An emoji with a skin-tone
modifier is no entry of its own: the five variants whose modifiers all carry one tone become
the "types" of the entry they modify; variants that mix two tones are left out.

Names are CLDR's text-to-speech annotations of each language (annotations/, then
annotationsDerived/ for sequences), looked up with and without U+FE0F as CLDR strips it, and
without direction marks.
English falls back to the name emoji-test.txt gives; a language that has no name for an
entry (CLDR lags behind the newest emoji) takes the English name, so no slot is empty.
"""
import json
import os
import sys
import xml.etree.ElementTree as ElementTree

LANGUAGES = ("en", "ru", "ar")
SKIN_TONES = {0x1F3FB, 0x1F3FC, 0x1F3FD, 0x1F3FE, 0x1F3FF}
VARIATION_SELECTOR = 0xFE0F
SKIPPED_GROUP = "Component"
# Arabic names carry direction marks; a search prefix typed by the user never starts with one.
DIRECTION_MARKS = dict.fromkeys(
    [0x200E, 0x200F, 0x061C] + list(range(0x202A, 0x202F)) + list(range(0x2066, 0x206A)))


def read_emoji_test(path):
    """Yields (group, code points, name) for every fully-qualified emoji."""
    group = None
    with open(path, encoding="utf-8") as lines:
        for line in lines:
            line = line.strip()
            if line.startswith("# group:"):
                group = line.split(":", 1)[1].strip()
                continue
            if not line or line.startswith("#"):
                continue
            fields, _, comment = line.partition("#")
            points, _, status = fields.partition(";")
            if status.strip() != "fully-qualified" or group == SKIPPED_GROUP:
                continue
            # The comment is "<emoji> E<version> <name>".
            name = comment.strip().split(" ", 2)[2]
            yield group, tuple(int(p, 16) for p in points.split()), name


def read_names(cldr_common, language):
    names = {}
    for folder in ("annotations", "annotationsDerived"):
        path = os.path.join(cldr_common, folder, language + ".xml")
        if not os.path.exists(path):
            continue
        for node in ElementTree.parse(path).getroot().iter("annotation"):
            if node.get("type") == "tts" and node.text:
                names.setdefault(node.get("cp"), node.text.translate(DIRECTION_MARKS).strip())
    return names


def text_of(points):
    return "".join(chr(p) for p in points)


def code_of(points):
    return "-".join("%04x" % p for p in points)


def plain_key(points):
    """The sequence without skin tones and presentation selectors: links a variant to its base."""
    return tuple(p for p in points if p not in SKIN_TONES and p != VARIATION_SELECTOR)


def build(emoji_test, cldr_common):
    names = {language: read_names(cldr_common, language) for language in LANGUAGES}
    missing = {language: 0 for language in LANGUAGES}

    def name_in(language, points, fallback):
        text = text_of(points)
        found = names[language].get(text) or names[language].get(
            text.replace(chr(VARIATION_SELECTOR), ""))
        if not found:
            missing[language] += 1
        return found or fallback

    table = {}
    bases = {}
    mixed = 0
    for group, points, test_name in read_emoji_test(emoji_test):
        tones = [p for p in points if p in SKIN_TONES]
        if tones:
            base = bases.get(plain_key(points))
            if base is None or len(set(tones)) != 1:
                mixed += 1
                continue
            base.setdefault("types", []).append(code_of(points))
            continue
        english = name_in("en", points, test_name)
        entry = {
            "code": code_of(points),
            "char": text_of(points),
            "name": [english] + [name_in(language, points, english) for language in LANGUAGES[1:]],
        }
        table.setdefault(group, []).append(entry)
        bases[plain_key(points)] = entry

    for entries in table.values():
        for entry in entries:
            if len(entry.get("types", [])) not in (0, len(SKIN_TONES)):
                raise SystemExit("%s has %d skin-tone variants" % (entry["code"], len(entry["types"])))
    return table, missing, mixed


def main(argv):
    if len(argv) not in (4, 5):
        raise SystemExit(__doc__)
    table, missing, mixed = build(argv[1], argv[2])
    with open(argv[3], "w", encoding="utf-8") as output:
        json.dump(table, output, ensure_ascii=False, separators=(",", ":"), sort_keys=True)
    if argv[4:] == ["--report"]:
        entries = sum(len(e) for e in table.values())
        toned = sum(1 for e in table.values() for entry in e if "types" in entry)
        print("%d categories, %d entries, %d with skin tones, %d mixed-tone variants left out"
              % (len(table), entries, toned, mixed))
        for category in sorted(table):
            print("  %s: %d" % (category, len(table[category])))
        print("names missing (filled with English): " + ", ".join(
            "%s %d" % (language, missing[language]) for language in LANGUAGES))


if __name__ == "__main__":
    main(sys.argv)
