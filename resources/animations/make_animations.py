#!/usr/bin/env python3
"""Writes the welcome popup's two Lottie animations from plain shapes: hello.json (a face that
pops up, blinks and smiles while a hand waves beside it) and thanks.json (a heart that beats
twice while sparks fly out of it). Both are 512 x 512 at 60 frames per second in the format of
version 5.10.0; hello plays 121 frames, thanks 111.

Usage: make_animations.py [--check] [folder]

Without --check it writes both files into folder (default: the script's own); with --check it
writes nothing and fails when a file there differs from what it would write.
"""

import json
import math
import os
import sys

SIZE = 512
RATE = 60
VERSION = "5.10.0"
ACCENT = [0x48 / 255, 0x70 / 255, 0xFF / 255, 1]
FACE = [1, 0.80, 0.25, 1]
INK = [0.18, 0.16, 0.22, 1]
BLUSH = [1, 0.55, 0.45, 1]
HEART = [1, 0.38, 0.38, 1]
WHITE = [1, 1, 1, 1]

EASE_OUT = {"i": {"x": [0.2], "y": [1]}, "o": {"x": [0.4], "y": [0]}}
EASE_IN_OUT = {"i": {"x": [0.6], "y": [1]}, "o": {"x": [0.4], "y": [0]}}


def static(value):
    return {"a": 0, "k": value}


def animated(keys, ease=EASE_IN_OUT):
    """keys: [(frame, value), ...]; every key but the last eases towards the next."""
    frames = []
    for index, (frame, value) in enumerate(keys):
        key = {"t": frame, "s": value if isinstance(value, list) else [value]}
        if index < len(keys) - 1:
            key.update(ease)
        frames.append(key)
    return {"a": 1, "k": frames}


def transform(position=(0, 0), scale=100, rotation=0, opacity=100, anchor=(0, 0)):
    def prop(value, wrap):
        return value if isinstance(value, dict) else static(wrap(value))

    return {"ty": "tr",
            "p": prop(position, list), "a": prop(anchor, list),
            "s": prop(scale, lambda s: [s, s]), "r": prop(rotation, lambda r: r),
            "o": prop(opacity, lambda o: o)}


def fill(colour, opacity=100):
    return {"ty": "fl", "c": static(colour), "o": static(opacity), "r": 1}


def stroke(colour, width):
    return {"ty": "st", "c": static(colour), "o": static(100), "w": static(width),
            "lc": 2, "lj": 2}


def ellipse(size, position=(0, 0)):
    """size: [width, height], or an animated size."""
    return {"ty": "el", "p": static(list(position)),
            "s": size if isinstance(size, dict) else static(list(size))}


def rounded_rect(width, height, radius, position=(0, 0)):
    return {"ty": "rc", "p": static(list(position)), "s": static([width, height]),
            "r": static(radius)}


def bezier(points, closed):
    """points: [(x, y, in_x, in_y, out_x, out_y)], tangents relative to their point."""
    return {"ty": "sh", "ks": static({
        "c": closed,
        "v": [[p[0], p[1]] for p in points],
        "i": [[p[2], p[3]] for p in points],
        "o": [[p[4], p[5]] for p in points]})}


def group(items, **placement):
    return {"ty": "gr", "it": items + [transform(**placement)]}


def layer(index, name, shapes, frames, position=(SIZE / 2, SIZE / 2), scale=100, rotation=0,
          opacity=100, anchor=(0, 0)):
    def prop(value, wrap):
        return value if isinstance(value, dict) else static(wrap(value))

    return {"ddd": 0, "ind": index, "ty": 4, "nm": name, "sr": 1, "ao": 0,
            "ks": {"o": prop(opacity, lambda o: o), "r": prop(rotation, lambda r: r),
                   "p": prop(position, lambda p: [p[0], p[1], 0]),
                   "a": prop(anchor, lambda a: [a[0], a[1], 0]),
                   "s": prop(scale, lambda s: [s, s, 100])},
            "shapes": shapes, "ip": 0, "op": frames, "st": 0, "bm": 0}


def document(name, frames, layers):
    # Layers are listed top first.
    return {"v": VERSION, "fr": RATE, "ip": 0, "op": frames, "w": SIZE, "h": SIZE, "nm": name,
            "ddd": 0, "assets": [], "layers": layers}


def pop_in(start, peak=108):
    return animated([(start, [0, 0, 100]), (start + 18, [peak, peak, 100]),
                     (start + 30, [100, 100, 100])], EASE_OUT)


def hello():
    frames = 121
    # The eyes close for six frames at 56 and at 92.
    blink = animated([(0, [34, 46]), (56, [34, 46]), (59, [34, 4]), (62, [34, 46]),
                      (92, [34, 46]), (95, [34, 4]), (98, [34, 46])])
    face = [
        group([ellipse(blink, (-62, -40)), fill(INK)]),
        group([ellipse(blink, (62, -40)), fill(INK)]),
        group([ellipse([52, 30], (-104, 30)), fill(BLUSH, 60)]),
        group([ellipse([52, 30], (104, 30)), fill(BLUSH, 60)]),
        group([bezier([(-78, 34, 0, 0, 20, 52), (78, 34, -20, 52, 0, 0)], False),
               stroke(INK, 18)]),
        group([ellipse([300, 300]), fill(FACE)]),
    ]
    # The hand swings about its wrist, five times back and forth.
    swings = [(24, -12)] + [(30 + 12 * i, 22 if i % 2 == 0 else -18) for i in range(7)] \
        + [(frames - 1, 0)]
    hand = [
        group([rounded_rect(22, 62, 11, (-36, -44)), fill(FACE)], rotation=-14),
        group([rounded_rect(22, 74, 11, (-12, -54)), fill(FACE)]),
        group([rounded_rect(22, 74, 11, (12, -54)), fill(FACE)]),
        group([rounded_rect(22, 62, 11, (36, -44)), fill(FACE)], rotation=14),
        group([rounded_rect(100, 96, 40, (0, 0)), fill(FACE)]),
        group([rounded_rect(112, 108, 46, (0, 0)), fill(INK)]),
    ]
    ring = [group([ellipse([420, 420]), fill(ACCENT, 18)])]
    return document("hello", frames, [
        layer(1, "hand", hand, frames, position=(404, 360), anchor=(0, 60),
              scale=pop_in(20, 115), rotation=animated(swings)),
        layer(2, "face", face, frames, position=(226, 252), scale=pop_in(0)),
        layer(3, "ring", ring, frames,
              scale=animated([(0, [70, 70, 100]), (40, [100, 100, 100]), (80, [92, 92, 100]),
                              (frames - 1, [100, 100, 100])]),
              opacity=animated([(0, 0), (20, 100)])),
    ])


def heart_path():
    # A heart of two lobes meeting in a point, 240 wide, centred on (0, 0).
    return bezier([
        (0, -50, 40, -70, -40, -70),
        (-120, -40, 0, -70, 0, 60),
        (0, 110, -70, -40, 0, 0),
        (120, -40, 0, 60, 0, -70),
    ], True)


def thanks():
    frames = 111
    beat = animated([(0, [0, 0, 100]), (20, [110, 110, 100]), (30, [96, 96, 100]),
                     (40, [100, 100, 100]), (56, [100, 100, 100]), (64, [118, 118, 100]),
                     (74, [100, 100, 100]), (82, [114, 114, 100]), (94, [100, 100, 100]),
                     (frames - 1, [100, 100, 100])])
    heart = [
        group([ellipse([46, 30], (-58, -42)), fill(WHITE, 45)], rotation=-30),
        group([heart_path(), fill(HEART)]),
    ]
    layers = [layer(1, "heart", heart, frames, scale=beat)]
    # Eight sparks leave the heart at the second beat and fade as they go.
    for index in range(8):
        angle = math.radians(index * 45 + 22.5)
        far = (round(256 + 200 * math.cos(angle), 1), round(256 + 200 * math.sin(angle), 1))
        near = (round(256 + 90 * math.cos(angle), 1), round(256 + 90 * math.sin(angle), 1))
        colour = ACCENT if index % 2 == 0 else FACE
        spark = [group([ellipse([22, 22]), fill(colour)])]
        layers.append(layer(2 + index, "spark %d" % index, spark, frames,
                            position=animated([(60, list(near)), (100, list(far))], EASE_OUT),
                            scale=animated([(60, [40, 40, 100]), (72, [120, 120, 100]),
                                            (100, [60, 60, 100])]),
                            opacity=animated([(0, 0), (60, 0), (62, 100), (84, 100),
                                              (104, 0)])))
    layers.append(layer(10, "glow", [group([ellipse([440, 440]), fill(HEART, 14)])], frames,
                        scale=animated([(0, [60, 60, 100]), (30, [100, 100, 100]),
                                        (64, [108, 108, 100]), (frames - 1, [100, 100, 100])])))
    return document("thanks", frames, layers)


def text_of(animation):
    # In the order written: the reader takes a shape's kind and a property's "a" first.
    return json.dumps(animation, separators=(",", ":")) + "\n"


def main(arguments):
    check = "--check" in arguments
    rest = [a for a in arguments if a != "--check"]
    folder = rest[0] if rest else os.path.dirname(os.path.abspath(__file__))
    different = []
    for name, make in (("hello.json", hello), ("thanks.json", thanks)):
        path = os.path.join(folder, name)
        text = text_of(make())
        if check:
            try:
                with open(path, encoding="utf-8") as existing:
                    same = existing.read() == text
            except OSError:
                same = False
            if not same:
                different.append(path)
        else:
            with open(path, "w", encoding="utf-8") as out:
                out.write(text)
    for path in different:
        print("differs from what make_animations.py writes: " + path, file=sys.stderr)
    return 1 if different else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
