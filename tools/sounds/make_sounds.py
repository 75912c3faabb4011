#!/usr/bin/env python3
"""Writes the bundled sounds into assets/sounds: synthesised here, so they are ours to ship.

offer_chime.wav: two bell-like notes rising a fourth (E6, A6), 0.6 s, loud enough to be heard
over a forklift's motor without being shrill.
new_call.wav: the board's new call, a soft two-tone rising a major third (C6, E6), 0.7 s: it
sounds across an office or a hall several times an hour and must not startle.
late.wav: the board's late calls, lower and more insistent: three short falling pairs (A4, F4)
with a reedy edge, 1.1 s, so that it is told apart from a new call without looking.
"""
import math
import struct
import sys
import wave
from pathlib import Path

RATE = 22050


def bell(frequency, start, length, total, gain):
    samples = [0.0] * total
    first = int(start * RATE)
    for i in range(int(length * RATE)):
        t = i / RATE
        # A quick attack and an exponential decay; the partials give it a bell's colour.
        envelope = min(1.0, t / 0.005) * math.exp(-t * 6.0)
        value = (math.sin(2 * math.pi * frequency * t)
                 + 0.45 * math.sin(2 * math.pi * frequency * 2.0 * t) * math.exp(-t * 4.0)
                 + 0.2 * math.sin(2 * math.pi * frequency * 3.01 * t) * math.exp(-t * 9.0))
        if first + i < total:
            samples[first + i] += gain * envelope * value
    return samples


def beep(frequency, start, length, total, gain):
    """A short tone with odd partials, which cut through noise better than a pure sine."""
    samples = [0.0] * total
    first = int(start * RATE)
    count = int(length * RATE)
    for i in range(count):
        t = i / RATE
        # Soft edges, so that the tone does not click.
        envelope = min(1.0, t / 0.008, (length - t) / 0.02)
        value = (math.sin(2 * math.pi * frequency * t)
                 + 0.3 * math.sin(2 * math.pi * frequency * 3.0 * t)
                 + 0.12 * math.sin(2 * math.pi * frequency * 5.0 * t))
        if first + i < total:
            samples[first + i] += gain * envelope * value
    return samples


def mix(*parts):
    return [sum(values) for values in zip(*parts)]


def write(path, samples):
    peak = max(abs(s) for s in samples) or 1.0
    with wave.open(str(path), "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(b"".join(
            struct.pack("<h", int(32767 * 0.8 * s / peak)) for s in samples))


def main():
    folder = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parents[2] / "assets" / "sounds"
    folder.mkdir(parents=True, exist_ok=True)
    total = int(0.6 * RATE)
    low = bell(1318.5, 0.0, 0.6, total, 1.0)
    high = bell(1760.0, 0.15, 0.45, total, 1.0)
    write(folder / "offer_chime.wav", [a + b for a, b in zip(low, high)])

    total = int(0.7 * RATE)
    write(folder / "new_call.wav",
          mix(bell(1046.5, 0.0, 0.7, total, 1.0), bell(1318.5, 0.18, 0.52, total, 1.0)))

    total = int(1.1 * RATE)
    pairs = []
    for start in (0.0, 0.36, 0.72):
        pairs.append(beep(440.0, start, 0.14, total, 1.0))
        pairs.append(beep(349.2, start + 0.16, 0.18, total, 1.0))
    write(folder / "late.wav", mix(*pairs))


if __name__ == "__main__":
    main()
