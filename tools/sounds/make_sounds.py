#!/usr/bin/env python3
"""Writes the bundled sounds into assets/sounds: synthesised here, so they are ours to ship.

offer_chime.wav: two bell-like notes rising a fourth (E6, A6), 0.6 s, loud enough to be heard
over a forklift's motor without being shrill.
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


if __name__ == "__main__":
    main()
