#!/usr/bin/env python3
"""Writes every sound of the game into content/audio/ (or --out) as mono 16-bit WAV at
22,050 Hz. Deterministic: the same bytes on every run.

    python3 tools/audio/generate.py [--out DIR] [--only NAME...]
"""

import argparse
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import effects  # noqa: E402
import loops  # noqa: E402
from synth import normalize, write_wav  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))

# Peaks leave headroom: effects may play over each other and over the loops.
EFFECT_PEAK = 0.7
LOOP_PEAK = 0.5
# Dense sounds (a buzz, a roar) sound louder at the same peak; they get less.
PEAK = {"error": 0.45, "roar": 0.6, "explosion": 0.75}


def sounds():
    """(name, builder, peak) for every sound; each gets its own seed from its name."""
    return ([(f.__name__, f, PEAK.get(f.__name__, EFFECT_PEAK)) for f in effects.ALL]
            + [(f.__name__, f, LOOP_PEAK) for f in loops.ALL])


def seed_of(name):
    return sum((i + 1) * ord(c) for i, c in enumerate(name))


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(ROOT, "content", "audio"))
    parser.add_argument("--only", nargs="*", help="write only these sounds")
    args = parser.parse_args(argv)
    os.makedirs(args.out, exist_ok=True)
    for name, build, peak in sounds():
        if args.only and name not in args.only:
            continue
        signal = normalize(build(random.Random(seed_of(name))), peak)
        write_wav(os.path.join(args.out, name + ".wav"), signal)
    return 0


if __name__ == "__main__":
    sys.exit(main())
