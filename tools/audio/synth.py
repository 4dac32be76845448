"""The synthesizer the game's sounds are made with: mono float buffers at 22,050 Hz, a few
oscillators, envelopes and filters, and a 16-bit WAV writer. Standard library only; all noise
comes from seeded generators, so a sound is the same byte for byte on every run.
"""

import math
import struct
import wave

RATE = 22050
TAU = 2 * math.pi


def samples(seconds):
    return int(round(seconds * RATE))


def silence(seconds):
    return [0.0] * samples(seconds)


def table(harmonics, size=4096):
    """One cycle of a waveform made of (harmonic number, amplitude) pairs."""
    out = [0.0] * size
    for n, amp in harmonics:
        for i in range(size):
            out[i] += amp * math.sin(TAU * n * i / size)
    peak = max(abs(v) for v in out) or 1.0
    return [v / peak for v in out]


SINE = table([(1, 1.0)])
SOFT_SAW = table([(n, 1.0 / n) for n in range(1, 9)])
WARM = table([(1, 1.0), (2, 0.45), (3, 0.25), (4, 0.12), (5, 0.06)])
HOLLOW = table([(1, 1.0), (3, 0.33), (5, 0.16), (7, 0.08)])


def tone(freq, seconds, wave_table=SINE, phase=0.0, vibrato=0.0, vibrato_rate=5.0):
    """An oscillator; `freq` is a number or a function of time in seconds (for glides)."""
    n = samples(seconds)
    size = len(wave_table)
    out = [0.0] * n
    pos = phase * size
    const = not callable(freq)
    step_const = freq * size / RATE if const else 0.0
    for i in range(n):
        out[i] = wave_table[int(pos) % size]
        if const and not vibrato:
            pos += step_const
        else:
            t = i / RATE
            f = freq if const else freq(t)
            if vibrato:
                f *= 1 + vibrato * math.sin(TAU * vibrato_rate * t)
            pos += f * size / RATE
    return out


def noise(seconds, rng):
    return [rng.uniform(-1.0, 1.0) for _ in range(samples(seconds))]


def envelope(n, attack, decay_time=None, hold=0.0, release=0.0, curve=4.0):
    """Attack (linear), hold, then an exponential decay (time to -35 dB roughly) or a release."""
    out = [0.0] * n
    a, h = samples(attack), samples(hold)
    r = samples(release)
    for i in range(n):
        if i < a:
            v = i / a
        elif i < a + h:
            v = 1.0
        else:
            t = (i - a - h) / RATE
            v = math.exp(-curve * t / decay_time) if decay_time else 1.0
        if r and i >= n - r:
            v *= (n - i) / r
        out[i] = v
    return out


def shape(n, points):
    """A piecewise-linear curve through (time in seconds, value) points, over n samples."""
    out = [0.0] * n
    j = 0
    for i in range(n):
        t = i / RATE
        while j < len(points) - 2 and t > points[j + 1][0]:
            j += 1
        (t0, v0), (t1, v1) = points[j], points[j + 1]
        u = 0.0 if t1 == t0 else min(max((t - t0) / (t1 - t0), 0.0), 1.0)
        out[i] = v0 + (v1 - v0) * u
    return out


def mul(a, b):
    return [x * y for x, y in zip(a, b)]


def scale(a, k):
    return [x * k for x in a]


def mix_into(target, source, start_seconds=0.0, gain=1.0, wrap=False):
    """Adds `source` into `target` at a time; with `wrap`, what runs past the end re-enters at
    the start, which keeps a loop seamless."""
    start = samples(start_seconds)
    n = len(target)
    for i, v in enumerate(source):
        j = start + i
        if j >= n:
            if not wrap:
                break
            j %= n
        target[j] += v * gain


def lowpass(signal, cutoff):
    """One-pole lowpass; `cutoff` in Hz, a number or a list (one per sample)."""
    out = [0.0] * len(signal)
    y = 0.0
    varying = isinstance(cutoff, list)
    k = 1 - math.exp(-TAU * cutoff / RATE) if not varying else 0.0
    for i, x in enumerate(signal):
        if varying:
            k = 1 - math.exp(-TAU * cutoff[i] / RATE)
        y += k * (x - y)
        out[i] = y
    return out


def highpass(signal, cutoff):
    low = lowpass(signal, cutoff)
    return [x - y for x, y in zip(signal, low)]


def bandpass(signal, centre, q=2.0):
    """A state-variable band-pass; `centre` in Hz, a number or a list (one per sample)."""
    out = [0.0] * len(signal)
    low = band = 0.0
    damp = 1.0 / q
    varying = isinstance(centre, list)
    f = 2 * math.sin(math.pi * min(centre, RATE / 6) / RATE) if not varying else 0.0
    for i, x in enumerate(signal):
        if varying:
            f = 2 * math.sin(math.pi * min(centre[i], RATE / 6) / RATE)
        high = x - low - damp * band
        band += f * high
        low += f * band
        out[i] = band
    return out


def soft_clip(signal, drive=1.0):
    return [math.tanh(x * drive) for x in signal]


def normalize(signal, peak):
    top = max(abs(v) for v in signal) or 1.0
    return [v * peak / top for v in signal]


def fade(signal, fade_in=0.0, fade_out=0.0):
    out = list(signal)
    a, b = samples(fade_in), samples(fade_out)
    for i in range(min(a, len(out))):
        out[i] *= i / a
    for i in range(min(b, len(out))):
        out[len(out) - 1 - i] *= i / b
    return out


def seam(signal, loop_seconds):
    """Folds a signal rendered a little longer than its loop back onto its start with an
    equal-power crossfade, so the last sample runs on into the first."""
    n = samples(loop_seconds)
    tail = len(signal) - n
    out = signal[:n]
    for i in range(tail):
        t = (math.pi / 2) * i / tail
        out[i] = signal[i] * math.sin(t) + signal[n + i] * math.cos(t)
    return out


def write_wav(path, signal):
    frames = struct.pack(f"<{len(signal)}h",
                         *(max(-32767, min(32767, int(round(v * 32767)))) for v in signal))
    with wave.open(path, "wb") as f:
        f.setnchannels(1)
        f.setsampwidth(2)
        f.setframerate(RATE)
        f.writeframes(frames)
