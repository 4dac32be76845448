#!/usr/bin/env python3
"""The checked-in art and sound are exactly what their generators write, stay within what the
game's rasterizer draws, and hold the sizes and formats the engine and the browser build
expect. Run from the repository root."""

import os
import struct
import subprocess
import sys
import tempfile
import unittest
import wave

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "art"))

import check  # noqa: E402

ART = os.path.join(ROOT, "content", "art")
AUDIO = os.path.join(ROOT, "content", "audio")
LOOPS = ("music_main", "ambience_map")


def regenerate(script, out):
    subprocess.run([sys.executable, os.path.join(ROOT, script), "--out", out], check=True)


def differences(expected_dir, actual_dir):
    expected, actual = set(os.listdir(expected_dir)), set(os.listdir(actual_dir))
    lines = [f"checked in but not generated: {n}" for n in sorted(expected - actual)]
    lines += [f"generated but not checked in: {n}" for n in sorted(actual - expected)]
    for name in sorted(expected & actual):
        with open(os.path.join(expected_dir, name), "rb") as a, \
                open(os.path.join(actual_dir, name), "rb") as b:
            if a.read() != b.read():
                lines.append(f"differs from its generator's output: {name}")
    return lines


def read_wav(path):
    with wave.open(path, "rb") as f:
        params = (f.getnchannels(), f.getsampwidth(), f.getframerate())
        data = f.readframes(f.getnframes())
    return params, struct.unpack(f"<{len(data) // 2}h", data)


class GeneratedFilesMatchTheirGenerators(unittest.TestCase):
    def test_art_and_audio_regenerate_byte_for_byte(self):
        for script, folder in (("tools/art/generate.py", ART), ("tools/audio/generate.py", AUDIO)):
            with self.subTest(script=script), tempfile.TemporaryDirectory() as out:
                regenerate(script, out)
                self.assertEqual(differences(folder, out), [],
                                 f"run python3 {script} and commit its output")


class SpritesStayWithinTheRasterizer(unittest.TestCase):
    def test_checked_in_art_passes_the_check(self):
        self.assertEqual(check.check_folder(ART), [])

    def test_the_check_catches_what_nanosvg_cannot_draw(self):
        head = '<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10" viewBox="0 0 10 10">'
        cases = [
            ("text", '<text x="1" y="5">A</text>', "<text>"),
            ("filter", '<filter id="f"/><rect width="5" height="5"/>', "<filter>"),
            ("mask", '<mask id="m"/>', "<mask>"),
            ("clip path", '<clipPath id="c"/>', "<clipPath>"),
            ("pattern", '<pattern id="p"/>', "<pattern>"),
            ("use", '<use href="#a"/>', "<use>"),
            ("box gradient in bare numbers",
             '<defs><linearGradient id="g" x1="0" y1="0" x2="0" y2="1"/></defs>',
             "must be a percentage"),
            ("dangling gradient", '<rect width="5" height="5" fill="url(#nope)"/>',
             "refers to nothing"),
            ("rgba colour", '<rect width="5" height="5" fill="rgba(0,0,0,0.5)"/>', "fill="),
            ("unknown attribute", '<rect width="5" height="5" filter="url(#f)"/>', "'filter'"),
        ]
        for label, body, expected in cases:
            with self.subTest(label):
                problems = check.check_svg_text("bad", head + body + "</svg>")
                self.assertTrue(any(expected in p for p in problems), problems)
        good = head + ('<defs><radialGradient id="g" cx="50%" cy="50%" r="50%">'
                       '<stop offset="0" stop-color="#FFB347"/></radialGradient></defs>'
                       '<circle cx="5" cy="5" r="4" fill="url(#g)"/></svg>')
        self.assertEqual(check.check_svg_text("good", good), [])
        mismatched = '<svg xmlns="http://www.w3.org/2000/svg" width="20" height="10" viewBox="0 0 10 10"/>'
        self.assertTrue(check.check_svg_text("size", mismatched))

    def test_slice_table_names_sprites_with_borders_that_fit(self):
        sizes = {"panel": (96.0, 96.0)}
        cases = [
            ('{"panel": {"slice": [24, 24, 24, 24]}}', None),
            ('{"panle": {"slice": [24, 24, 24, 24]}}', "names no sprite"),
            ('{"panel": {"slice": [48, 10, 48, 10]}}', "leave no centre"),
            ('{"panel": {"slice": [24, 24, 24]}}', "needs"),
            ('{"panel": {"slice": [-1, 24, 24, 24]}}', "needs"),
            ('{"panel": ', "not valid JSON"),
        ]
        for text, expected in cases:
            with self.subTest(text):
                problems = check.check_slices(text, sizes)
                if expected is None:
                    self.assertEqual(problems, [])
                else:
                    self.assertTrue(any(expected in p for p in problems), problems)


class SoundsPlayCleanly(unittest.TestCase):
    def test_format_peaks_and_seamless_loops(self):
        names = sorted(n[:-4] for n in os.listdir(AUDIO) if n.endswith(".wav"))
        self.assertTrue(set(LOOPS) <= set(names), names)
        for name in names:
            with self.subTest(name):
                params, s = read_wav(os.path.join(AUDIO, name + ".wav"))
                self.assertEqual(params, (1, 2, 22050), "mono, 16-bit, 22,050 Hz")
                self.assertGreater(len(s), 0)
                peak = max(abs(v) for v in s)
                self.assertLess(peak, 32000, "clipped or no headroom")
                self.assertGreater(peak, 3000, "too quiet to hear")
                if name in LOOPS:
                    # The loop point must look like any other pair of neighbouring samples.
                    local = max(abs(s[-1] - s[-2]), abs(s[1] - s[0]))
                    self.assertLessEqual(abs(s[0] - s[-1]), 3 * local + 64, "click at the seam")
                    self.assertGreaterEqual(len(s) / 22050, 10, "a loop this short repeats audibly")
                else:
                    self.assertLess(len(s) / 22050, 3, "effects are short")
                    self.assertLess(abs(s[-1]), 400, "an effect ends in silence, not a click")

    def test_byte_budgets_for_the_browser_build(self):
        def total(folder):
            return sum(os.path.getsize(os.path.join(folder, n)) for n in os.listdir(folder))
        self.assertLess(total(ART), 1_500_000)
        self.assertLess(total(AUDIO), 2_500_000)


if __name__ == "__main__":
    unittest.main(verbosity=2)
