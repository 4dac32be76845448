"""The short effects. Each function takes a seeded random generator and returns a float
buffer; generate.py normalizes and writes it."""

import math

from synth import (HOLLOW, RATE, SINE, SOFT_SAW, WARM, bandpass, envelope, fade, highpass,
                   lowpass, mix_into, mul, noise, samples, scale, shape, silence, soft_clip,
                   tone)


def _bell(freq, seconds, decay, partials=((1, 1.0), (2.76, 0.35), (5.4, 0.15), (8.93, 0.06))):
    out = silence(seconds)
    n = len(out)
    for ratio, amp in partials:
        partial = mul(tone(freq * ratio, seconds), envelope(n, 0.002, decay / ratio ** 0.5))
        mix_into(out, partial, gain=amp)
    return out


def _pluck(freq, seconds, decay, wave_table=WARM):
    n = samples(seconds)
    return mul(tone(freq, seconds, wave_table), envelope(n, 0.003, decay))


def click(rng):
    n = samples(0.05)
    body = mul(tone(lambda t: 1500 - 9000 * t, 0.05), envelope(n, 0.0008, 0.018))
    tick = mul(highpass(noise(0.05, rng), 3000), envelope(n, 0.0003, 0.006))
    return [a + 0.5 * b for a, b in zip(body, tick)]


def coin(rng):
    out = silence(0.5)
    mix_into(out, _bell(988, 0.08, 0.2, ((1, 1.0), (2, 0.3), (3, 0.15))), 0.0, 0.8)
    mix_into(out, _bell(1319, 0.42, 0.3, ((1, 1.0), (2, 0.3), (3, 0.12), (4.2, 0.05))), 0.07)
    return fade(out, 0.0, 0.03)


def _sweep(rng, seconds, f0, f1, q=3.0):
    n = samples(seconds)
    centre = [f0 * (f1 / f0) ** (i / n) for i in range(n)]
    return bandpass(noise(seconds, rng), centre, q)


def popup_open(rng):
    out = silence(0.32)
    n = len(out)
    air = mul(_sweep(rng, 0.32, 500, 3200, 6.0), shape(n, [(0, 0), (0.12, 1), (0.32, 0)]))
    mix_into(out, lowpass(lowpass(air, 3500), 3500), gain=0.5)
    mix_into(out, _pluck(660, 0.2, 0.12), 0.04, 0.5)
    mix_into(out, _pluck(990, 0.22, 0.14), 0.1, 0.45)
    return out


def popup_close(rng):
    out = silence(0.26)
    n = len(out)
    air = mul(_sweep(rng, 0.26, 2600, 400, 6.0), shape(n, [(0, 0), (0.06, 1), (0.26, 0)]))
    mix_into(out, lowpass(lowpass(air, 3500), 3500), gain=0.5)
    mix_into(out, _pluck(880, 0.16, 0.09), 0.0, 0.4)
    mix_into(out, _pluck(587, 0.18, 0.1), 0.07, 0.45)
    return out


def reward(rng):
    out = silence(1.0)
    for i, f in enumerate((523.25, 659.25, 783.99, 1046.5)):
        mix_into(out, _bell(f, 0.9 - i * 0.09, 0.45), i * 0.08, 0.7)
    # Sparkles on top.
    for _ in range(10):
        mix_into(out, _bell(rng.uniform(2500, 4200), 0.12, 0.06), rng.uniform(0.2, 0.8), 0.12)
    return fade(out, 0.0, 0.1)


def level_up(rng):
    out = silence(1.8)
    notes = (220.0, 277.18, 329.63, 440.0)
    for i, f in enumerate(notes):
        length = 1.8 - i * 0.14
        n = samples(length)
        voice = [a + b for a, b in zip(tone(f, length, SOFT_SAW, vibrato=0.004),
                                       tone(f * 1.004, length, SOFT_SAW, phase=0.3))]
        env = envelope(n, 0.02, 0.9, hold=0.25 if i == 3 else 0.06, release=0.3)
        voice = lowpass(mul(voice, env), 2400)
        mix_into(out, voice, i * 0.12, 0.35)
    for i, f in enumerate((880.0, 1108.7, 1318.5, 1760.0)):
        mix_into(out, _bell(f, 1.0, 0.5), 0.5 + i * 0.05, 0.18)
    return fade(out, 0.0, 0.2)


def error(rng):
    out = silence(0.34)
    for start, f in ((0.0, 196.0), (0.15, 155.56)):
        n = samples(0.16)
        buzz = mul(tone(f, 0.16, HOLLOW), envelope(n, 0.005, None, release=0.05))
        mix_into(out, lowpass(buzz, 1400), start, 0.8)
    return out


def summon(rng):
    seconds = 1.6
    out = silence(seconds)
    n = len(out)
    rise = mul(_sweep(rng, seconds, 200, 2400, 6.0),
               shape(n, [(0, 0), (1.1, 1), (1.25, 0.2), (1.6, 0)]))
    mix_into(out, rise, gain=1.6)
    drone = [a + b for a, b in zip(tone(lambda t: 55 * 2 ** (t / 1.2), seconds, WARM),
                                   tone(lambda t: 82.5 * 2 ** (t / 1.2), seconds, WARM))]
    mix_into(out, mul(drone, shape(n, [(0, 0), (0.9, 0.5), (1.2, 0.7), (1.6, 0)])), gain=0.4)
    boom_len = 0.45
    m = samples(boom_len)
    boom = mul(tone(lambda t: 90 - 50 * t, boom_len), envelope(m, 0.004, 0.35))
    mix_into(out, boom, 1.15, 0.9)
    for _ in range(14):
        mix_into(out, _bell(rng.uniform(1800, 3600), 0.2, 0.12), rng.uniform(0.3, 1.3), 0.1)
    return out


def roar(rng):
    seconds = 1.3
    n = samples(seconds)
    growl_rate = [0.0] * n
    jitter = 0.0
    for i in range(n):
        if i % 300 == 0:
            jitter = rng.uniform(-1, 1)
        growl_rate[i] = jitter
    growl_rate = lowpass(growl_rate, 30)
    pitch = shape(n, [(0, 70), (0.25, 110), (0.8, 95), (1.3, 60)])
    body = [0.0] * n
    pos = 0.0
    size = len(SOFT_SAW)
    for i in range(n):
        body[i] = SOFT_SAW[int(pos) % size]
        pos += pitch[i] * (1 + 0.12 * growl_rate[i]) * size / RATE
    rasp = bandpass(noise(seconds, rng), 700, 1.5)
    throat = [b * (1 + 0.8 * g) + 0.5 * r for b, g, r in zip(body, growl_rate, rasp)]
    formant = [a + 0.6 * b for a, b in zip(bandpass(throat, 500, 2.5), bandpass(throat, 1100, 3))]
    env = shape(n, [(0, 0), (0.12, 1), (0.8, 0.8), (1.3, 0)])
    return soft_clip(mul(formant, env), 2.0)


def explosion(rng):
    seconds = 1.5
    n = samples(seconds)
    cutoff = [200 + 5000 * math.exp(-6 * i / RATE) for i in range(n)]
    blast = mul(lowpass(noise(seconds, rng), cutoff), envelope(n, 0.003, 0.9))
    sub = mul(tone(lambda t: 60 * math.exp(-1.5 * t) + 28, seconds), envelope(n, 0.005, 0.8))
    crackle = silence(seconds)
    for _ in range(30):
        pop = mul(highpass(noise(0.01, rng), 2000), envelope(samples(0.01), 0.0005, 0.004))
        mix_into(crackle, pop, rng.uniform(0.1, 1.1), rng.uniform(0.1, 0.4))
    return soft_clip([2.2 * a + 1.2 * b + c for a, b, c in zip(blast, sub, crackle)], 1.2)


def chest_open(rng):
    out = silence(1.2)
    creak_len = 0.4
    m = samples(creak_len)
    wobble = shape(m, [(0, 140), (0.1, 180), (0.2, 150), (0.3, 200), (0.4, 170)])
    creak = bandpass(tone(lambda t: wobble[min(int(t * RATE), m - 1)], creak_len, SOFT_SAW),
                     900, 4)
    mix_into(out, mul(creak, shape(m, [(0, 0), (0.05, 1), (0.35, 0.8), (0.4, 0)])), 0, 0.9)
    latch = mul(highpass(noise(0.03, rng), 1500), envelope(samples(0.03), 0.0005, 0.01))
    mix_into(out, latch, 0.0, 0.7)
    mix_into(out, mul(tone(110, 0.2), envelope(samples(0.2), 0.002, 0.12)), 0.38, 0.6)
    for i, f in enumerate((783.99, 987.77, 1174.66, 1567.98)):
        mix_into(out, _bell(f, 0.7, 0.35), 0.4 + i * 0.06, 0.35)
    return fade(out, 0.0, 0.1)


def whoosh(rng):
    seconds = 0.5
    n = samples(seconds)
    centre = shape(n, [(0, 350), (0.22, 2200), (0.5, 500)])
    air = bandpass(noise(seconds, rng), centre, 1.8)
    return mul(air, shape(n, [(0, 0), (0.2, 1), (0.5, 0)]))


ALL = [click, coin, popup_open, popup_close, reward, level_up, error, summon, roar,
       explosion, chest_open, whoosh]
