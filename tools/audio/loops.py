"""The loops: the main music and the map's night ambience. Both are seamless: everything
periodic completes whole cycles in the loop, notes that ring past the end re-enter at the
start, and filtered noise is folded back onto its start with a crossfade."""

import math

from synth import (RATE, SINE, WARM, bandpass, envelope, highpass, lowpass, mix_into, mul,
                   noise, samples, seam, silence, tone)

MUSIC_SECONDS = 20.0
AMBIENCE_SECONDS = 12.0


def _note(name):
    names = {"C": -9, "C#": -8, "D": -7, "Eb": -6, "E": -5, "F": -4, "F#": -3, "G": -2,
             "Ab": -1, "A": 0, "Bb": 1, "B": 2}
    pitch, octave = name[:-1], int(name[-1])
    return 440.0 * 2 ** ((names[pitch] + 12 * (octave - 4)) / 12)


def _periodic(freq, seconds):
    """The nearest frequency that completes a whole number of cycles in the loop."""
    return round(freq * seconds) / seconds


def music_main(rng):
    length = MUSIC_SECONDS
    out = silence(length)
    n = len(out)
    # A low drone on D and A, breathing once per loop.
    breath = [0.75 + 0.25 * math.cos(2 * math.pi * i / n) for i in range(n)]
    for freq, gain in ((_note("D2"), 0.5), (_note("A2") / 2 * 1.0, 0.3), (_note("D3"), 0.12)):
        voice = tone(_periodic(freq, length), length, WARM)
        mix_into(out, mul(voice, breath), gain=gain)
    # Slow pad chords, one every five seconds, overlapping and wrapping around the loop.
    chords = [("D3", "F3", "A3"), ("Bb2", "D3", "F3"), ("G2", "Bb2", "D3"), ("A2", "C#3", "E3")]
    pad_len = 7.0
    for k, chord in enumerate(chords):
        for name in chord:
            f = _note(name)
            voice = [a + b for a, b in zip(tone(f * 0.998, pad_len, WARM, phase=rng.random()),
                                           tone(f * 1.003, pad_len, WARM, phase=rng.random()))]
            env = envelope(samples(pad_len), 2.2, None, hold=2.6, release=2.2)
            mix_into(out, mul(voice, env), k * 5.0 - 0.6, 0.11, wrap=True)
    # A sparse bell melody in D minor pentatonic, two phrases per loop.
    scale_notes = ["D4", "F4", "G4", "A4", "C5", "D5"]
    times = [0.4, 2.9, 4.1, 6.6, 10.4, 12.9, 14.1, 16.6]
    for t in times:
        f = _note(rng.choice(scale_notes))
        bell = silence(3.5)
        for ratio, amp in ((1, 1.0), (2.0, 0.25), (3.01, 0.1), (4.2, 0.04)):
            partial = mul(tone(f * ratio, 3.5), envelope(samples(3.5), 0.004, 2.2 / ratio ** 0.5))
            mix_into(bell, partial, gain=amp)
        mix_into(out, bell, t, 0.12, wrap=True)
    # A soft heartbeat under it all.
    for beat in range(8):
        for offset, gain in ((0.0, 0.5), (0.28, 0.3)):
            thump = mul(tone(lambda t: 62 - 20 * t, 0.35), envelope(samples(0.35), 0.004, 0.16))
            mix_into(out, thump, beat * 2.5 + offset, gain, wrap=True)
    # Filter the loop as a ring: warm the filter up on the loop's own end, so the first sample
    # follows on from the last instead of from silence.
    warm = samples(0.05)
    return lowpass(out[-warm:] + out, 5000)[warm:]


def ambience_map(rng):
    length = AMBIENCE_SECONDS
    extra = 1.0
    total = samples(length + extra)
    t = [i / RATE for i in range(total)]
    # Wind: band-passed noise whose colour and strength drift with loop-periodic curves.
    centre = [380 + 180 * math.sin(2 * math.pi * x / length)
              + 90 * math.sin(2 * math.pi * 3 * x / length + 1.3) for x in t]
    gust = [0.55 + 0.3 * math.sin(2 * math.pi * 2 * x / length + 0.4)
            + 0.15 * math.sin(2 * math.pi * 5 * x / length) for x in t]
    wind = mul(lowpass(lowpass(bandpass(noise(length + extra, rng), centre, 1.2), 1400), 2000), gust)
    whistle_centre = [1100 + 250 * math.sin(2 * math.pi * x / length + 2.0) for x in t]
    whistle = mul(lowpass(lowpass(bandpass(noise(length + extra, rng), whistle_centre, 12.0),
                                  2000), 2000),
                  [0.5 + 0.5 * math.sin(2 * math.pi * 2 * x / length) for x in t])
    rumble = lowpass(lowpass(lowpass(noise(length + extra, rng), 120), 120), 120)
    bed = [0.9 * w + 0.25 * h + 3.0 * r for w, h, r in zip(wind, whistle, rumble)]
    out = seam(bed, length)
    # Embers crackling now and then.
    for _ in range(45):
        size = rng.uniform(0.003, 0.012)
        pop = mul(highpass(noise(size, rng), 1800), envelope(samples(size), 0.0004, size * 0.5))
        mix_into(out, pop, rng.uniform(0, length), rng.uniform(0.05, 0.25), wrap=True)
    return out


ALL = [music_main, ambience_map]
