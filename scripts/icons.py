#!/usr/bin/env python3
"""Writes the interface's pictures from the picture table (resources/images/icons.tsv).

Usage: icons.py <icon set package folder> <table> <images folder>

Set icons are rewritten to one shape: the set's 24-unit drawing at the size the file's folder
names, each path carrying its colour itself (a "stroke" on outlined paths, a "fill" on filled
ones, never both), so that ColorImage tints them and VectorImage recolours exactly the attribute
the path draws with. Composed pictures are drawn from set icons and plain geometry. Every file
below the images folder that the table does not name is removed, except those listed in KEEP
(pictures other targets serve).
"""

import math
import os
import re
import struct
import sys
import zlib
from xml.etree import ElementTree

DEFAULT_COLOUR = "#85878C"
KEEP = {"icons.tsv", "LICENSE", "avatar_support_40.svg", "avatar/40/favourites.svg"}
SVG_NS = "{http://www.w3.org/2000/svg}"


class Table:
    def __init__(self, path):
        self.rows = []
        with open(path, encoding="utf-8") as table:
            for number, line in enumerate(table, 1):
                line = line.rstrip("\n")
                if not line or line.startswith("#"):
                    continue
                columns = line.split("\t")
                if len(columns) not in (3, 4):
                    sys.exit(f"{path}:{number}: expected 3 or 4 columns, got {len(columns)}")
                colour = columns[3] if len(columns) == 4 and columns[3] else DEFAULT_COLOUR
                if not re.fullmatch(r"#[0-9A-F]{6}", colour):
                    sys.exit(f"{path}:{number}: colour {colour!r} is not #RRGGBB")
                self.rows.append((columns[0], columns[1], columns[2], colour))


def set_paths(package, kind, name):
    """The path data of one set icon, without the set's invisible bounding square."""
    file = os.path.join(package, "icons", kind, name + ".svg")
    if not os.path.exists(file):
        sys.exit(f"the icon set has no {kind} icon {name!r}")
    root = ElementTree.parse(file).getroot()
    paths = []
    for element in root.iter():
        if element.tag != SVG_NS + "path":
            if element.tag != SVG_NS + "svg":
                sys.exit(f"{file}: unexpected element {element.tag}")
            continue
        if element.get("stroke") == "none" and element.get("fill") == "none":
            continue
        paths.append(element.get("d"))
    return paths


def stroke_width(size):
    """Outline width in the set's 24 units: 1.1 pixels at 12, about 1.3 to 1.5 at 16 to 24, a
    little heavier on the large icons. A line of one pixel or less is drawn by Qt's raster engine
    with its thin-line stroker, which covers about a fifth less than the line's area, so the 12 px
    icons keep theirs just over a pixel."""
    if size <= 12:
        return 2.2
    if size <= 16:
        return 2
    if size <= 20:
        return 1.8
    return 1.5


def svg(width, height, body, view_box=None):
    box = view_box or f"0 0 {width} {height}"
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
            f'viewBox="{box}" fill="none">\n{body}</svg>\n')


def glyph(paths, kind, colour, width):
    if kind == "outline":
        return "".join(f'<path d="{d}" stroke="{colour}" stroke-width="{width}" '
                       f'stroke-linecap="round" stroke-linejoin="round"/>\n' for d in paths)
    return "".join(f'<path d="{d}" fill="{colour}"/>\n' for d in paths)


def placed(paths, kind, colour, x, y, size, width=1.5):
    """A set glyph scaled from 24 units to size, its top left corner at x, y."""
    scale = size / 24
    return (f'<g transform="translate({x:g} {y:g}) scale({scale:g})">\n'
            f'{glyph(paths, kind, colour, width)}</g>\n')


def size_of(file):
    """The size its folder names (icon/<size>/...); 16 for the small pictures at the top."""
    match = re.match(r"icon/(\d+)/", file)
    return int(match.group(1)) if match else 16


def set_icon(package, file, kind, name, colour):
    size = size_of(file)
    body = glyph(set_paths(package, kind, name), kind, colour, stroke_width(size))
    return svg(size, size, body, "0 0 24 24")


def tile(package, icon, background):
    """A settings tile: a white outlined glyph on a rounded square of the section's colour."""
    body = f'<rect x="0" y="0" width="29" height="29" rx="7" fill="{background}"/>\n'
    body += placed(set_paths(package, "outline", icon), "outline", "#FFFFFF", 4.5, 4.5, 20, 1.8)
    return svg(29, 29, body)


def badge(package, icon, colour):
    """A large failure mark: a ring round an outlined glyph, one colour."""
    body = f'<circle cx="57" cy="57" r="53" stroke="{colour}" stroke-width="6"/>\n'
    body += placed(set_paths(package, "outline", icon), "outline", colour, 27, 27, 60, 2)
    return svg(114, 114, body)


def backdrop(package, icon, colour):
    """A soft background for a link card: two translucent discs and the glyph."""
    body = (f'<circle cx="120" cy="40" r="90" fill="{colour}" fill-opacity="0.10"/>\n'
            f'<circle cx="40" cy="140" r="60" fill="{colour}" fill-opacity="0.08"/>\n')
    body += placed(set_paths(package, "outline", icon), "outline", colour, 56, 56, 48, 1.5)
    return svg(160, 160, body)


def illustration(package, icon, width, height, colour):
    """An empty-state illustration: nested translucent discs under an outlined glyph."""
    w, h = int(width), int(height)
    cx, cy, r = w / 2, h / 2, min(w, h) / 2
    body = (f'<circle cx="{cx:g}" cy="{cy:g}" r="{r:g}" fill="{colour}" fill-opacity="0.10"/>\n'
            f'<circle cx="{cx:g}" cy="{cy:g}" r="{r * 0.72:g}" fill="{colour}" '
            f'fill-opacity="0.16"/>\n')
    size = r * 0.9
    body += placed(set_paths(package, "outline", icon), "outline", colour, cx - size / 2,
                   cy - size / 2, size, 1.5)
    return svg(w, h, body)


def street_map(package, width, height, ground, accent):
    """A stand-in map: ground, a few streets and a pin in the middle."""
    w, h = int(width), int(height)
    body = f'<rect x="0" y="0" width="{w}" height="{h}" fill="{ground}"/>\n'
    streets = [(0, h * 0.30, w, h * 0.18), (0, h * 0.78, w, h * 0.92),
               (w * 0.22, 0, w * 0.30, h), (w * 0.70, 0, w * 0.62, h)]
    for x1, y1, x2, y2 in streets:
        body += (f'<path d="M{x1:g} {y1:g}L{x2:g} {y2:g}" stroke="{accent}" stroke-opacity="0.25" '
                 f'stroke-width="{max(3, h / 20):g}" stroke-linecap="round"/>\n')
    size = min(w, h) * 0.5
    body += placed(set_paths(package, "filled", "map-pin"), "filled", accent, w / 2 - size / 2,
                   h / 2 - size * 0.85, size)
    return svg(w, h, body)


def ring_segments(cx, cy, r, width, colour, segments, start, opacity):
    """Circles each drawing one dash of the ring from the angle start (degrees clockwise from
    the right), opacity(i) giving each dash its opacity."""
    circumference = 2 * math.pi * r
    dash = circumference / segments
    out = ""
    for i in range(segments):
        angle = start + 360 * i / segments
        out += (f'<circle cx="{cx:g}" cy="{cy:g}" r="{r:g}" stroke="{colour}" '
                f'stroke-width="{width:g}" stroke-opacity="{opacity(i):.3f}" '
                f'stroke-dasharray="{dash * 1.02:.3f} {circumference:.3f}" '
                f'transform="rotate({angle:g} {cx:g} {cy:g})"/>\n')
    return out


def loader(colour):
    """The spinner: a ring of radius 14.5 and width 3 whose opacity grows from 0 just past
    its left end, clockwise over the top, to 0.5 at the right and to 1 back at the left, where
    a round head marks the start."""
    segments = 48
    body = ring_segments(16, 16, 14.5, 3, colour, segments, 180,
                         lambda i: (i + 1) / segments)
    body += f'<ellipse cx="1.5" cy="16" rx="1.5" ry="1.5" fill="{colour}"/>\n'
    return svg(32, 32, body)


def logo(size, container, mark):
    """The product mark: a ring arc with a dot on a round container."""
    s = int(size)
    c = s / 2
    r = s * 0.29
    circumference = 2 * math.pi * r
    body = f'<circle cx="{c:g}" cy="{c:g}" r="{c:g}" fill="{container}"/>\n'
    body += (f'<circle cx="{c:g}" cy="{c:g}" r="{r:g}" stroke="{mark}" '
             f'stroke-width="{s * 0.11:g}" stroke-linecap="round" '
             f'stroke-dasharray="{circumference * 0.78:.3f} {circumference:.3f}" '
             f'transform="rotate(-50 {c:g} {c:g})"/>\n')
    body += f'<circle cx="{c:g}" cy="{c:g}" r="{s * 0.07:g}" fill="{mark}"/>\n'
    return svg(s, s, body)


def wordmark(width, height, colour):
    """The mark beside the product name."""
    w, h = int(width), int(height)
    c = h / 2
    r = h * 0.3
    circumference = 2 * math.pi * r
    body = (f'<circle cx="{c:g}" cy="{c:g}" r="{r:g}" stroke="{colour}" '
            f'stroke-width="{h * 0.12:g}" stroke-linecap="round" '
            f'stroke-dasharray="{circumference * 0.78:.3f} {circumference:.3f}" '
            f'transform="rotate(-50 {c:g} {c:g})"/>\n'
            f'<circle cx="{c:g}" cy="{c:g}" r="{h * 0.08:g}" fill="{colour}"/>\n'
            # Inter Bold sets the name 3.8 em wide: at 0.51 of the height it fits a 100 x 32 mark.
            f'<text x="{h + 4:g}" y="{h * 0.7:g}" fill="{colour}" font-family="Inter" '
            f'font-weight="700" font-size="{h * 0.51:g}">Vorlane</text>\n')
    return svg(w, h, body)


def png(width, height, pixel):
    """A truecolour PNG; pixel(x, y) gives (r, g, b)."""
    raw = bytearray()
    for y in range(height):
        raw.append(0)
        for x in range(width):
            raw.extend(pixel(x, y))

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data
                + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
            + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


def rgb(colour):
    return tuple(int(colour[i:i + 2], 16) for i in (1, 3, 5))


def waves(background, accent):
    """A portrait background of soft diagonal waves of the accent over the background."""
    width, height = 336, 600
    bg, fg = rgb(background), rgb(accent)

    def pixel(x, y):
        u = (x + y * 0.6) / 90.0
        wave = math.sin(u + 1.8 * math.sin(y / 170.0)) * 0.5 + 0.5
        glow = math.exp(-((x - 260) ** 2 + (y - 120) ** 2) / 60000.0)
        a = 0.05 + 0.07 * wave * wave + 0.10 * glow
        return bytes(round(b + (f - b) * a) for b, f in zip(bg, fg))

    return png(width, height, pixel)


def composed(package, recipe):
    name, *args = recipe.split(":")
    recipes = {"tile": lambda: tile(package, *args), "badge": lambda: badge(package, *args),
               "backdrop": lambda: backdrop(package, *args),
               "illustration": lambda: illustration(package, *args),
               "map": lambda: street_map(package, *args), "loader": lambda: loader(*args),
               "logo": lambda: logo(*args), "wordmark": lambda: wordmark(*args),
               "waves": lambda: waves(*args)}
    if name not in recipes:
        sys.exit(f"unknown recipe {name!r}")
    return recipes[name]()


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    package, table_path, images = sys.argv[1:]
    table = Table(table_path)
    written = set()
    for file, kind, source, colour in table.rows:
        if kind in ("outline", "filled"):
            content = set_icon(package, file, kind, source, colour)
        elif kind == "composed":
            content = composed(package, source)
        else:
            sys.exit(f"{file}: unknown set {kind!r}")
        target = os.path.join(images, file)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        with open(target, "wb") as out:
            out.write(content if isinstance(content, bytes) else content.encode("utf-8"))
        written.add(file)
    for folder, _, files in os.walk(images):
        for name in files:
            relative = os.path.relpath(os.path.join(folder, name), images)
            if relative not in written and relative not in KEEP:
                os.remove(os.path.join(folder, name))
    for folder, _, _ in sorted(os.walk(images), reverse=True):
        if folder != images and not os.listdir(folder):
            os.rmdir(folder)
    print(f"{len(written)} pictures written to {images}")


if __name__ == "__main__":
    main()
