#!/usr/bin/env python3
"""Writes every sprite of the game into content/art/ (or --out): one SVG per sprite and
sprites.json with the nine-slice borders. Deterministic: the same files on every run.

    python3 tools/art/generate.py [--out DIR] [--only NAME...]
"""

import argparse
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import airplanes  # noqa: E402
import demons  # noqa: E402
import icons  # noqa: E402
import map as world_map  # noqa: E402
import mapscreen  # noqa: E402
import progression  # noqa: E402
import world  # noqa: E402
import gate  # noqa: E402
import scenes  # noqa: E402
import store  # noqa: E402
import ui  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))


def builders():
    return (ui.ALL + icons.ALL + world.ALL + scenes.ALL + world_map.ALL + mapscreen.ALL + progression.ALL
            + airplanes.ALL + demons.ALL + gate.ALL + store.ALL)


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(ROOT, "content", "art"))
    parser.add_argument("--only", nargs="*", help="write only these sprites (for previews)")
    args = parser.parse_args(argv)
    os.makedirs(args.out, exist_ok=True)

    slices = {}
    names = set()
    for build in builders():
        name, svg, slice_ = build()
        if name in names:
            raise SystemExit(f"generate.py: sprite '{name}' is built twice")
        names.add(name)
        if slice_:
            slices[name] = {"slice": slice_}
        if args.only and name not in args.only:
            continue
        with open(os.path.join(args.out, name + ".svg"), "w", encoding="utf-8", newline="\n") as f:
            f.write(svg.text())
    if not args.only:
        with open(os.path.join(args.out, "sprites.json"), "w", encoding="utf-8", newline="\n") as f:
            rows = [f"  {json.dumps(name)}: {json.dumps(slices[name])}" for name in sorted(slices)]
            f.write("{\n" + ",\n".join(rows) + "\n}\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
