#!/usr/bin/env python3
"""Checks that SVG sprites stay within what the game's rasterizer (SDL_image's nanosvg) draws,
and that sprites.json names sprites that exist with borders that fit them.

    python3 tools/art/check.py [DIR]      (default content/art; prints one line per problem)
"""

import json
import os
import re
import sys
import xml.etree.ElementTree as ET

SVG_NS = "{http://www.w3.org/2000/svg}"

ELEMENTS = {"svg", "g", "defs", "path", "rect", "circle", "ellipse", "line", "polyline",
            "polygon", "linearGradient", "radialGradient", "stop"}
# Named so the message says why: nanosvg skips these silently and the sprite comes out wrong.
UNSUPPORTED = {"text", "tspan", "filter", "mask", "clipPath", "pattern", "use", "symbol",
               "image", "style", "foreignObject", "marker"}
ATTRIBUTES = {
    "xmlns", "id", "width", "height", "viewBox", "transform", "d", "x", "y", "rx", "ry", "cx",
    "cy", "r", "x1", "y1", "x2", "y2", "points", "fill", "fill-opacity", "fill-rule", "stroke",
    "stroke-width", "stroke-opacity", "stroke-linecap", "stroke-linejoin", "stroke-dasharray",
    "stroke-miterlimit", "opacity", "offset", "stop-color", "stop-opacity", "gradientUnits",
    "gradientTransform", "spreadMethod",
}
GRADIENT_COORDINATES = ("x1", "y1", "x2", "y2", "cx", "cy", "r")
COLOUR = re.compile(r"^(none|#[0-9A-Fa-f]{3}|#[0-9A-Fa-f]{6}|url\(#[A-Za-z0-9_-]+\))$")
NUMBER = r"-?\d+(?:\.\d+)?"


def check_svg_text(name, text):
    """Problems in one SVG document, as messages naming the sprite."""
    problems = []
    try:
        root = ET.fromstring(text)
    except ET.ParseError as error:
        return [f"{name}: not well-formed XML ({error})"]
    ids, refs = set(), set()
    for element in root.iter():
        tag = element.tag.replace(SVG_NS, "")
        if tag in UNSUPPORTED:
            problems.append(f"{name}: <{tag}> is not drawn by nanosvg")
        elif tag not in ELEMENTS:
            problems.append(f"{name}: unknown element <{tag}>")
        for key, value in element.attrib.items():
            if key not in ATTRIBUTES:
                problems.append(f"{name}: <{tag}> attribute '{key}' is not supported")
            if key in ("fill", "stroke", "stop-color") and not COLOUR.match(value):
                problems.append(f"{name}: <{tag}> {key}='{value}' (use #rrggbb, none or url(#id))")
            for ref in re.findall(r"url\(#([^)]+)\)", value):
                refs.add(ref)
        if "id" in element.attrib:
            ids.add(element.attrib["id"])
        if tag in ("linearGradient", "radialGradient") and \
                element.get("gradientUnits") != "userSpaceOnUse":
            # nanosvg reads a bare number in box units as a user-space length, which collapses
            # the gradient to one colour; percentages are mapped onto the box as intended.
            for key in GRADIENT_COORDINATES:
                value = element.get(key)
                if value is not None and not value.endswith("%"):
                    problems.append(f"{name}: <{tag}> {key}='{value}' must be a percentage "
                                    "in box units")
    for ref in sorted(refs - ids):
        problems.append(f"{name}: url(#{ref}) refers to nothing")
    if root.tag.replace(SVG_NS, "") == "svg":
        size = sprite_size(root)
        if size is None:
            problems.append(f"{name}: width/height must match a viewBox of '0 0 width height'")
    return problems


def sprite_size(root):
    box = root.get("viewBox", "")
    match = re.fullmatch(rf"0 0 ({NUMBER}) ({NUMBER})", box)
    if not match:
        return None
    w, h = float(match.group(1)), float(match.group(2))
    try:
        if float(root.get("width", "nan")) != w or float(root.get("height", "nan")) != h:
            return None
    except ValueError:
        return None
    return w, h


def check_slices(sprites_json_text, sizes):
    """Problems in sprites.json given {sprite name: (width, height)}."""
    try:
        table = json.loads(sprites_json_text)
    except json.JSONDecodeError as error:
        return [f"sprites.json: not valid JSON ({error})"]
    problems = []
    for name, entry in table.items():
        if name not in sizes:
            problems.append(f"sprites.json: '{name}' names no sprite")
            continue
        borders = entry.get("slice") if isinstance(entry, dict) else None
        if not (isinstance(borders, list) and len(borders) == 4
                and all(isinstance(v, (int, float)) and v >= 0 for v in borders)):
            problems.append(f"sprites.json: '{name}' needs \"slice\": [left, top, right, bottom]")
            continue
        left, top, right, bottom = borders
        w, h = sizes[name]
        if left + right >= w or top + bottom >= h:
            problems.append(f"sprites.json: '{name}' borders {borders} leave no centre in "
                            f"{w:g}x{h:g}")
    return problems


def check_folder(folder):
    problems, sizes = [], {}
    for file in sorted(os.listdir(folder)):
        if not file.endswith(".svg"):
            continue
        name = file[:-4]
        with open(os.path.join(folder, file), encoding="utf-8") as f:
            text = f.read()
        problems += check_svg_text(name, text)
        try:
            size = sprite_size(ET.fromstring(text))
        except ET.ParseError:
            size = None
        if size:
            sizes[name] = size
    path = os.path.join(folder, "sprites.json")
    if os.path.exists(path):
        with open(path, encoding="utf-8") as f:
            problems += check_slices(f.read(), sizes)
    return problems


def main(argv):
    folder = argv[1] if len(argv) > 1 else os.path.join("content", "art")
    problems = check_folder(folder)
    for line in problems:
        print(line)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
